#include "DisplayOptions.h"

DisplayOptions::DisplayOptions(QObject *parent)
    : QObject(parent)
{}
