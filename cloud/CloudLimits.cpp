#include "CloudLimits.h"

#include "SiteConfig.h"

#include <limits>

namespace {

qint64 positive(const char *key, qint64 fallback, qint64 ceiling)
{
    bool ok = false;
    const qint64 value = SiteConfig::value(key).trimmed().toLongLong(&ok);
    return ok && value > 0 && value <= ceiling ? value : fallback;
}

} // namespace

CloudLimits CloudLimits::fromSiteConfig()
{
    CloudLimits limits;
    constexpr qint64 maxInt = std::numeric_limits<int>::max();
    limits.apiTimeoutMs = int(positive(ApiTimeoutKey, limits.apiTimeoutMs, maxInt));
    limits.transferTimeoutMs = int(positive(TransferTimeoutKey, limits.transferTimeoutMs, maxInt));
    limits.maxReplyBytes = positive(MaxReplyBytesKey, limits.maxReplyBytes, std::numeric_limits<qint64>::max());
    limits.maxDownloadBytes =
        positive(MaxDownloadBytesKey, limits.maxDownloadBytes, std::numeric_limits<qint64>::max());
    return limits;
}
