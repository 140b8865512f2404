#pragma once

// The program's start-up, event loop and teardown. Kept apart from main() so that test
// programs run the very same sequence against a main document of their own.
class QString;

class AppStartup
{
public:
    static int run(int argc, char **argv);
    // Loads the interface font (Liberation Sans) from the resources and makes it the application
    // font, with the CJK fonts behind it in the order of `languageCode`. Needs the application
    // object. Returns the interface font's family, "" when it could not be loaded.
    static QString installInterfaceFont(const QString &languageCode);
};
