/*
 * Hands the command line to AppStartup::run and returns its result.
 */
#include "AppStartup.h"

int main(int argc, char **argv)
{
    return AppStartup::run(argc, argv);
}
