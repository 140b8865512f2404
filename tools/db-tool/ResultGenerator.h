#pragma once

#include <QString>

// Fills a fresh patient database with synthetic results: results / 2 series of both eyes on
// two devices, results / 4 patients with every field filled, every other series assigned.
class ResultGenerator
{
public:
    static bool generate(const QString &basePath, int results);
};
