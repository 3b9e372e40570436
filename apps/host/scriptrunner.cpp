#include "scriptrunner.h"

#include <fstream>
#include <iostream>
#include <locale>
#include <sstream>

namespace
{

std::string trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) {
        return {};
    }
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

bool readFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

} // namespace

ScriptRunner::ScriptRunner(std::string libraryPath, std::ostream& out)
    : libraryPath_(std::move(libraryPath)), out_(out)
{
}

int ScriptRunner::runFile(const std::string& path)
{
    std::ifstream in(path);
    if (!in) {
        out_ << "cannot read script " << path << "\n";
        return 2;
    }
    return run(in);
}

int ScriptRunner::run(std::istream& script)
{
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        std::string text = trim(line);
        if (text.empty() || text[0] == '#') {
            continue;
        }
        const bool expectFailure = text[0] == '!';
        if (expectFailure) {
            text = trim(text.substr(1));
        }
        const auto space = text.find(' ');
        const std::string command = text.substr(0, space);
        const std::string argument = space == std::string::npos ? "" : trim(text.substr(space));

        std::string error;
        const std::string where = "line " + std::to_string(number) + ": " + text;
        if (!step(command, argument, error)) {
            out_ << where << ": not a step (" << error << ")" << std::endl;
            return 2;
        }
        const bool failed = !error.empty();
        if (failed && expectFailure) {
            out_ << where << ": failed as expected: " << error << std::endl;
        } else if (failed) {
            out_ << where << ": FAILED: " << error << std::endl;
            return 1;
        } else if (expectFailure) {
            out_ << where << ": SUCCEEDED, but failure was expected" << std::endl;
            return 1;
        } else {
            out_ << where << ": ok" << std::endl;
        }
    }
    return 0;
}

bool ScriptRunner::step(const std::string& command, const std::string& argument, std::string& error)
{
    if (command == "load") {
        if (!library_.load(libraryPath_)) {
            error = library_.error();
        }
        return true;
    }
    if (command == "unload") {
        if (!library_.unload()) {
            error = library_.error();
        }
        return true;
    }
    const bool known = command == "DBSyncXE" || command == "SetEmpresa" || command == "LibExit" ||
                       command == "R08" || command == "R10";
    if (!known) {
        error = "unknown step " + command;
        return false;
    }
    if (!library_.loaded()) {
        error = "the library is not loaded";
        return true;
    }
    if (command == "DBSyncXE") {
        std::string settings;
        if (!readFile(argument, settings)) {
            error = "cannot read settings file " + argument;
            return true;
        }
        error = library_.dbSyncXE(settings);
    } else if (command == "SetEmpresa") {
        std::istringstream in(argument);
        in.imbue(std::locale::classic());
        double company = 0;
        if (!(in >> company) || !(in >> std::ws).eof()) {
            error = "SetEmpresa needs a number, not '" + argument + "'";
            return false;
        }
        error = library_.setEmpresa(company);
    } else if (command == "LibExit") {
        error = library_.libExit();
    } else {
        if (argument != "modal" && argument != "modeless") {
            error = command + " needs modal or modeless";
            return false;
        }
        error = library_.report(command == "R10", argument == "modal");
    }
    return true;
}
