// The view's tests need a QApplication (widgets) and a per-user folder of their own.

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

class WidgetEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Set before the QApplication is built, so per-user data paths resolved afterwards point
        // into home_, a temporary folder removed with the environment.
        qputenv("XDG_DATA_HOME", home_.path().toUtf8());
        // A platform already chosen in the environment is kept; otherwise offscreen lets widgets
        // run without a display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    QTemporaryDir home_;
    // Members, not locals, because QApplication keeps references to argc and argv for its whole
    // life.
    int argc_ = 1;
    char name_[16] = "qelt_view_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const kWidgets =
    ::testing::AddGlobalTestEnvironment(new WidgetEnvironment);

} // namespace
