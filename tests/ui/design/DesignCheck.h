// Checks a window as it stands against its design table: caption, colour, size, and each control.
#pragma once

#include "DesignTable.h"

#include "platform/display/Twips.h"

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace slidora::testing::design {

// A rectangle as left, top, width x height, for failure messages.
inline std::string Describe(const QRect& rect) {
    return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " + std::to_string(rect.width()) + "x" +
           std::to_string(rect.height());
}

// A colour as #rrggbb, for failure messages.
inline std::string Describe(const QColor& colour) { return colour.name().toStdString(); }

// What the widget is, from what it shows: a label that holds a picture is a picture.
inline Kind KindOf(const QWidget& widget) {
    if (qobject_cast<const QPushButton*>(&widget)) return Kind::Button;
    if (qobject_cast<const QGroupBox*>(&widget)) return Kind::Frame;
    if (const auto* bar = qobject_cast<const QScrollBar*>(&widget); bar && bar->orientation() == Qt::Horizontal)
        return Kind::HScrollBar;
    if (const auto* label = qobject_cast<const QLabel*>(&widget); label && !label->pixmap().isNull())
        return Kind::Picture;
    return Kind::Label;
}

inline QString TextOf(const QWidget& widget) {
    if (const auto* frame = qobject_cast<const QGroupBox*>(&widget)) return frame->title();
    return widget.property("text").toString();
}

inline void ExpectControl(const QWidget& client, const Control& design) {
    SCOPED_TRACE(design.name);
    const auto* widget = client.findChild<QWidget*>(QString::fromLatin1(design.name));
    ASSERT_NE(widget, nullptr);
    const QWidget* container =
        design.container == nullptr ? &client : client.findChild<QWidget*>(QString::fromLatin1(design.container));
    EXPECT_EQ(widget->parentWidget(), container);
    EXPECT_EQ(Describe(widget->geometry()),
              Describe(platform::TwipsRect(design.left, design.top, design.width, design.height)));
    EXPECT_EQ(KindOf(*widget), design.kind);
    if (design.text != nullptr) {
        EXPECT_EQ(TextOf(*widget).toStdString(), design.text);
    }
    if (design.font.family != nullptr) {
        const QFont font = widget->font();
        EXPECT_EQ(font.family().toStdString(), design.font.family);
        EXPECT_DOUBLE_EQ(font.pointSizeF(), design.font.points);
        EXPECT_EQ(font.bold(), design.font.bold);
        EXPECT_EQ(font.italic(), design.font.italic);
    }
    if (design.textColour) {
        EXPECT_EQ(Describe(widget->palette().color(QPalette::WindowText)),
                  Describe(QColor::fromRgb(*design.textColour)));
    }
}

// `client` is the window's client area: the dialog itself, or the main
// window's central widget below its menu bar.
inline void ExpectDesign(const QWidget& window, QWidget& client, const Window& design) {
    EXPECT_EQ(window.windowTitle().toStdString(), design.caption);
    EXPECT_EQ(Describe(client.rect()),
              Describe(QRect(QPoint(), platform::TwipsSize(design.clientWidth, design.clientHeight))));
    // The colour as painted, read from the corner, which no control covers.
    EXPECT_EQ(Describe(client.grab().toImage().pixelColor(1, 1)), Describe(QColor::fromRgb(design.background)));
    for (const Control& control : design.controls) ExpectControl(client, control);
}

}  // namespace slidora::testing::design
