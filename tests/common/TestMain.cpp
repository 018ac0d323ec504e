#include "TestMain.h"

#include "core/ui/TlumaczeniaQt.h"

#include <QApplication>
#include <QFileInfo>
#include <QTest>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testmain {

namespace {

struct Suite {
    Factory factory;
    InitMain initMain;
    Application application;
    std::string file;
};

std::map<std::string, Suite>& suites()
{
    static std::map<std::string, Suite> all;
    return all;
}

} // namespace

bool registerSuite(const char* file, Factory factory, InitMain initMain, Application application)
{
    const std::string name = QFileInfo(QString::fromLocal8Bit(file)).completeBaseName().toStdString();
    suites()[name] = Suite{factory, initMain, application, file};
    return true;
}

} // namespace testmain

// Usage: <executable> <suite> [QtTest options]. Without a suite, lists the suites.
int main(int argc, char** argv)
{
    using namespace testmain;
    if (argc < 2 || suites().count(argv[1]) == 0) {
        std::fprintf(stderr, "usage: %s <suite> [QtTest options]; suites:\n", argv[0]);
        for (const auto& [name, suite] : suites())
            std::fprintf(stderr, "  %s\n", name.c_str());
        return argc < 2 ? 0 : 2;
    }
    const Suite& suite = suites().at(argv[1]);
    // The suite sees the arguments a standalone executable of its name would get.
    std::vector<char*> args{argv[1]};
    for (int i = 2; i < argc; ++i)
        args.push_back(argv[i]);
    int count = int(args.size());
    args.push_back(nullptr);

    suite.initMain();
    std::unique_ptr<QCoreApplication> app;
    if (suite.application == Application::Widgets)
        app = std::make_unique<QApplication>(count, args.data());
    else if (suite.application == Application::Core)
        app = std::make_unique<QCoreApplication>(count, args.data());
    if (app)
        app->setAttribute(Qt::AA_Use96Dpi, true);
    // The widget suites see Qt's dialogs in Polish, as the program shows them.
    if (suite.application == Application::Widgets)
        WczytajTlumaczeniaQt();
    QTest::setMainSourcePath(suite.file.c_str());
    std::unique_ptr<QObject> test(suite.factory());
    return QTest::qExec(test.get(), count, args.data());
}
