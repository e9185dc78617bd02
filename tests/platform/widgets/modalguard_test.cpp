#include "platform/widgets/modalguard.h"

#include <QWidget>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

namespace {

using platform::ModalGuard;
using platform::ModalScope;

class ModalGuardTest : public ::testing::Test
{
protected:
    void SetUp() override { ModalGuard::setGuardedWidget(&document); }
    void TearDown() override { ModalGuard::setGuardedWidget(nullptr); }

    QWidget document;
};

TEST_F(ModalGuardTest, DisabledWhileAnyScopeIsOpenEnabledAfterTheLast)
{
    EXPECT_TRUE(document.isEnabled());
    {
        ModalScope outer;
        EXPECT_FALSE(document.isEnabled());
        EXPECT_EQ(ModalGuard::depth(), 1);
        {
            // A dialog opened from a dialog.
            ModalScope inner;
            EXPECT_FALSE(document.isEnabled());
            EXPECT_EQ(ModalGuard::depth(), 2);
        }
        EXPECT_FALSE(document.isEnabled());
    }
    EXPECT_TRUE(document.isEnabled());
    EXPECT_EQ(ModalGuard::depth(), 0);
}

TEST_F(ModalGuardTest, ScopesClosingOutOfOrderStillEnableOnlyAfterTheLast)
{
    auto first = std::make_unique<ModalScope>();
    auto second = std::make_unique<ModalScope>();
    first.reset();
    EXPECT_FALSE(document.isEnabled());
    second.reset();
    EXPECT_TRUE(document.isEnabled());
}

TEST_F(ModalGuardTest, AnExceptionLeavingTheDialogStillEnablesTheWindow)
{
    try {
        ModalScope scope;
        throw std::runtime_error("conversion failed inside a dialog");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(document.isEnabled());
}

TEST_F(ModalGuardTest, AWindowGuardedWhileADialogIsOpenFollowsTheGuard)
{
    QWidget later;
    std::optional<ModalScope> scope(std::in_place);
    ModalGuard::setGuardedWidget(&later);
    EXPECT_FALSE(later.isEnabled());
    // The window no longer guarded is not left disabled.
    EXPECT_TRUE(document.isEnabled());
    scope.reset();
    EXPECT_TRUE(later.isEnabled());
    ModalGuard::setGuardedWidget(&document);
}

TEST_F(ModalGuardTest, ADestroyedWindowIsForgotten)
{
    auto window = std::make_unique<QWidget>();
    ModalGuard::setGuardedWidget(window.get());
    ModalScope scope;
    window.reset();
    EXPECT_EQ(ModalGuard::guardedWidget(), nullptr);
}

} // namespace
