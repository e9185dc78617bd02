/*
 * Checks a guard that disables one registered widget while at least one ModalScope is alive and
 * enables it again when the last is gone. The guard's state is static and shared between tests, so
 * both fixtures register their widget first and clear it afterwards. The first fixture uses a bare
 * widget for counting, exceptions, replacement and destruction. The second builds a frame with a
 * guarded child, to check which window a dialog belongs to and where the focus returns.
 */
#include "platform/widgets/modalguard.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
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
    // Runs before the members are destroyed, so the guard lets go of document while it still
    // exists.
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
        // Closing inner took the depth from 2 to 1, and any depth above 0 keeps the widget
        // disabled.
        EXPECT_FALSE(document.isEnabled());
    }
    EXPECT_TRUE(document.isEnabled());
    EXPECT_EQ(ModalGuard::depth(), 0);
}

TEST_F(ModalGuardTest, ScopesClosingOutOfOrderStillEnableOnlyAfterTheLast)
{
    // Held by pointer because plain locals are destroyed in reverse order; this way the scope
    // opened first can close first.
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
        // Unwinding destroys scope before the handler is entered, so the check after it sees the
        // guard released.
        ModalScope scope;
        throw std::runtime_error("conversion failed inside a dialog");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(document.isEnabled());
}

TEST_F(ModalGuardTest, AWindowGuardedWhileADialogIsOpenFollowsTheGuard)
{
    QWidget later;
    // The optional lets the scope end at a chosen line; in_place builds it there without copying
    // or moving one.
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
    // The scope is still open here, so its destructor later runs with no guarded widget left.
    window.reset();
    EXPECT_EQ(ModalGuard::guardedWidget(), nullptr);
}

// The program's arrangement: a frame holding the roster and, inside it, the guarded document
// window, each with a field; a dialog window made as a child of the document window.
class GuardedFrame : public ::testing::Test
{
protected:
    GuardedFrame()
    {
        auto* layout = new QVBoxLayout(&frame);
        roster = new QLineEdit(&frame);
        document = new QWidget(&frame);
        layout->addWidget(roster);
        layout->addWidget(document);
        auto* inner = new QVBoxLayout(document);
        field = new QLineEdit(document);
        inner->addWidget(field);
        inner->addWidget(new QLineEdit(document));
        // A child of document but a window of its own: it takes no place in the layout, yet is
        // disabled along with its parent.
        dialogInDocument = new QDialog(document);
        ModalGuard::setGuardedWidget(document);
    }
    ~GuardedFrame() override { ModalGuard::setGuardedWidget(nullptr); }

    QWidget frame;
    // These point to widgets that frame owns through Qt's parent chain; nothing here deletes them.
    QLineEdit* roster = nullptr;
    QWidget* document = nullptr;
    QLineEdit* field = nullptr;
    QDialog* dialogInDocument = nullptr;
};

TEST_F(GuardedFrame, DialogsBelongToTheNearestWindowTheGuardLeavesEnabled)
{
    QWidget alone;
    struct Case
    {
        const char* from;
        QWidget* opener;
        QWidget* expected;
    };
    const Case cases[] = {
        {"the document window", document, &frame},
        {"a control of the document window", field, &frame},
        {"a dialog made inside the document window", dialogInDocument, &frame},
        {"the roster", roster, &frame},
        {"a window the guard does not touch", &alone, &alone},
        {"nothing", nullptr, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModalGuard::dialogParent(c.opener), c.expected) << c.from;

    // A guarded window that is itself top-level leaves no window to belong to.
    ModalGuard::setGuardedWidget(&frame);
    // The way up from field passes document and reaches frame, now guarded and without a parent,
    // hence null.
    EXPECT_EQ(ModalGuard::dialogParent(field), nullptr);
}

TEST_F(GuardedFrame, AnAdoptedDialogStaysUsableWhileTheGuardIsOn)
{
    ModalGuard::adoptDialog(dialogInDocument, document);
    EXPECT_EQ(dialogInDocument->parentWidget(), &frame);
    // Reparenting in Qt can reset the window flags, which would leave the dialog as a plain
    // control inside the frame.
    EXPECT_TRUE(dialogInDocument->isWindow());
    ModalScope scope;
    EXPECT_FALSE(document->isEnabled());
    EXPECT_TRUE(dialogInDocument->isEnabled());
}

TEST_F(GuardedFrame, TheFocusGoesBackToTheDocumentsControlWhenTheLastDialogCloses)
{
    frame.show();
    QApplication::setActiveWindow(&frame);
    // Qt gives no focus widget until a window of the application is active, so the focus checks
    // depend on this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    field->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), field);
    {
        ModalScope outer;
        ModalScope inner;
        // The frame hands the focus on when it gets it back, before the guard lets go.
        roster->setFocus();
    }
    EXPECT_TRUE(document->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), field);

    // Focus the user had put outside the document window is left where it is.
    roster->setFocus();
    {
        ModalScope scope;
    }
    // The focus was outside document when this scope opened, so closing it has nothing to give
    // back.
    EXPECT_EQ(QApplication::focusWidget(), roster);
}

} // namespace
