// Tests of the About dialog: how it opens, its keys and focus, its credit, title and colours.
#include "platform/Resources.h"
#include "platform/display/Twips.h"
#include "ui/frmAbout.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace slidora::ui {
namespace {

template <class Widget>
Widget* Find(const QWidget& dialog, const char* name) {
    auto* control = dialog.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

TEST(AboutDialog, OpensTheSameEachTime) {
    const QImage icon = platform::LoadResIconImage(401);
    ASSERT_EQ(icon.size(), QSize(32, 32));
    QRect firstFrame;
    for (int showing = 0; showing < 2; ++showing) {
        frmAbout dialog;
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        if (showing == 0) firstFrame = dialog.frameGeometry();
        EXPECT_EQ(dialog.frameGeometry(), firstFrame);
        EXPECT_EQ(Find<QLabel>(dialog, "lblTitle")->text(), "Slidora");
        for (const char* name : {"imgIcon1", "imgIcon2"}) {
            const QLabel* picture = Find<QLabel>(dialog, name);
            EXPECT_EQ(picture->pixmap().toImage(), icon.convertToFormat(picture->pixmap().toImage().format())) << name;
        }
        dialog.hide();
    }
}

TEST(AboutDialog, EnterClosesItAsSoonAsItOpensButEscapeDoesNot) {
    frmAbout dialog;
    QTimer::singleShot(0, &dialog, [&dialog] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->objectName(), "btnOK");
        QTest::keyClick(focused, Qt::Key_Escape);
        EXPECT_TRUE(QApplication::activeModalWidget() != nullptr);
        QTest::keyClick(focused, Qt::Key_Return);
    });
    QTimer::singleShot(5000, &dialog, [&dialog] { dialog.done(-1); });
    EXPECT_NE(dialog.exec(), -1);
}

TEST(AboutDialog, OnlyOkTakesTheFocus) {
    frmAbout dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    for (const QWidget* child : dialog.findChildren<QWidget*>()) {
        const bool isOk = child->objectName() == "btnOK";
        EXPECT_EQ(child->focusPolicy() != Qt::NoFocus, isOk) << child->objectName().toStdString();
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "btnOK");
    dialog.hide();
}

TEST(AboutDialog, CreditTitleAndColours) {
    const frmAbout dialog;
    // The credit line runs across the middle, between the top row and OK.
    const QRect credit = Find<QLabel>(dialog, "lblCredit")->geometry();
    EXPECT_GE(credit.top(), platform::TwipsToPixels(240 + 480));
    EXPECT_LE(credit.bottom(), platform::TwipsToPixels(1560));
    EXPECT_FALSE(Find<QLabel>(dialog, "lblCredit")->text().isEmpty());

    const QLabel* title = Find<QLabel>(dialog, "lblTitle");
    EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(title->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

}  // namespace
}  // namespace slidora::ui
