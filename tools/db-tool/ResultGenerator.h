#pragma once

#include <QString>

// Fills a fresh patient database with synthetic results: results / 2 series of both eyes on
// two devices, results / 4 patients (or `patients` when given) with every field filled, every
// other series assigned while patients last.
class ResultGenerator
{
public:
    static bool generate(const QString &basePath, int results, int patients = -1);
};
