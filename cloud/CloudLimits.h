#pragma once

#include <QtGlobal>

// Bounds of every cloud and tracker exchange. A hung service or an endless body must end a job
// instead of holding it (and the owner's one-job-at-a-time rule) forever. Time-outs are nominal
// and go through Timing::scaled when a request is built.
struct CloudLimits
{
    int apiTimeoutMs = 30000;
    int transferTimeoutMs = 120000; // downloads and the measurement upload
    // A firmware download that receives nothing for this long has stalled: the user is waiting.
    int stallTimeoutMs = 30000;
    qint64 maxReplyBytes = 16LL * 1024 * 1024;
    qint64 maxDownloadBytes = 512LL * 1024 * 1024;
    int maxReauthentications = 2;

    // The site's values (SiteConfig keys below); a missing, malformed or non-positive value keeps
    // its default.
    static CloudLimits fromSiteConfig();

    static constexpr const char *ApiTimeoutKey = "CLOUD_API_TIMEOUT_MS";
    static constexpr const char *TransferTimeoutKey = "CLOUD_TRANSFER_TIMEOUT_MS";
    static constexpr const char *MaxReplyBytesKey = "CLOUD_MAX_REPLY_BYTES";
    static constexpr const char *MaxDownloadBytesKey = "CLOUD_MAX_DOWNLOAD_BYTES";
};
