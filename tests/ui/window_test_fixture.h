// Shared set-up for the window tests: a QApplication on the offscreen platform, configured as the
// program configures it, that fails a test instead of hanging when a modal window shows up.
#pragma once

#include "appearance.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <cstdlib>

namespace pellix::testing {

// Runs a Qt Test object with the offscreen platform forced before the application exists.
template <typename TestObject> int runUiTest(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    configureApplication(application);
    // The program opens no dialog: one that shows up would wait for a click that never comes.
    QTimer modalWatch;
    QObject::connect(&modalWatch, &QTimer::timeout, [] {
        if (auto* modal = QApplication::activeModalWidget()) {
            qCritical("unexpected modal window %s", qPrintable(modal->objectName()));
            std::abort();
        }
    });
    modalWatch.start(200);
    TestObject test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace pellix::testing

#define PELLIX_UI_TEST_MAIN(TestObject)                                                            \
    int main(int argc, char* argv[]) {                                                             \
        return pellix::testing::runUiTest<TestObject>(argc, argv);                                 \
    }
