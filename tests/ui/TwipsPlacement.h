// Checks a window's controls against its design table.
#pragma once

// Each control must stand where the design puts it, in twips, inside the container it belongs to.

#include <gtest/gtest.h>

#include <QWidget>
#include <initializer_list>

#include "platform/Twips.h"

namespace slidora::testing {

struct Placement {
    const char* name;
    const char* container;  // the frame it lies in; nullptr: the window itself
    int left;
    int top;
    int width;
    int height;
};

inline void ExpectTwipsPlaces(const QWidget& window, std::initializer_list<Placement> design) {
    for (const Placement& p : design) {
        const auto* control = window.findChild<QWidget*>(QString::fromLatin1(p.name));
        ASSERT_NE(control, nullptr) << p.name;
        const QWidget* container =
            p.container == nullptr ? &window : window.findChild<QWidget*>(QString::fromLatin1(p.container));
        EXPECT_EQ(control->parentWidget(), container) << p.name;
        EXPECT_EQ(control->geometry(), platform::TwipsRect(p.left, p.top, p.width, p.height)) << p.name;
    }
}

}  // namespace slidora::testing
