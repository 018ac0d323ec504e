#pragma once
// The test cases of one folder are built into one executable; CTest runs each suite by its name
// ("tst_users") as its own process, exactly as a standalone test executable would run.
// TERAVO_TEST_MAIN(Class, kind) stands where QTEST_MAIN would: the kind is the application object
// the suite needs (Widgets for QApplication, Core for QCoreApplication, None for no application).

#include <QTest>

namespace testmain {

enum class Application { None, Core, Widgets };
using Factory = QObject* (*)();
using InitMain = void (*)();

// Registers the suite of the source file `file` (its name without folder and ending is the suite's).
bool registerSuite(const char* file, Factory factory, InitMain initMain, Application application);

} // namespace testmain

#define TERAVO_TEST_MAIN(TestClass, kind)                                                                 \
    static const bool teravoRegistered##TestClass = testmain::registerSuite(                             \
        __FILE__, []() -> QObject* { return new TestClass; },                                               \
        [] { QTest::Internal::callInitMain<TestClass>(); }, testmain::Application::kind)
