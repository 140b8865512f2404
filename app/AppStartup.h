#pragma once

// The program's start-up, event loop and teardown. Kept apart from main() so that test
// programs run the very same sequence against a main document of their own.
class AppStartup
{
public:
    static int run(int argc, char **argv);
};
