// rastro-host: an ERP-like host of rastro's library (librastro.so, rastro.dll). With --script FILE
// it runs one step per line without a window of its own (and without a QApplication: the library
// makes its own).
#include "hostwindow.h"
#include "scriptrunner.h"
#include "sharedlibrary.h"

#include <QApplication>

#include <cstring>
#include <iostream>
#include <string>

namespace
{

void printUsage(std::ostream& to)
{
    to << "usage: rastro-host [--library PATH] [--script FILE]\n"
          "  --library PATH  the library to load (default: librastro.so or rastro.dll\n"
          "                  next to rastro-host)\n"
          "  --script FILE   run the steps of FILE without a window of its own; exits 0 when\n"
          "                  every step had the expected outcome, 1 at the first that did\n"
          "                  not, 2 when the script cannot be read or a step is not understood\n"
          "\n"
       << ScriptRunner::kSteps;
}

int usage()
{
    printUsage(std::cerr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string library = sharedlibrary::programFolder() + "/" + sharedlibrary::rastroFileName();
    std::string script;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--library") == 0 && hasValue) {
            library = argv[++i];
        } else if (std::strcmp(argv[i], "--script") == 0 && hasValue) {
            script = argv[++i];
        } else if (std::strcmp(argv[i], "--help") == 0) {
            printUsage(std::cout);
            return 0;
        } else if (std::strncmp(argv[i], "-", 1) == 0) {
            return usage();
        }
    }
    if (!script.empty()) {
        return ScriptRunner(library, std::cout).runFile(script);
    }
    QApplication app(argc, argv);
    HostWindow window(library);
    window.show();
    return app.exec();
}
