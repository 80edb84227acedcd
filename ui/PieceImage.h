// One piece picture of the main window.
#pragma once

#include "ui/BoardLayout.h"

#include <QImage>
#include <QWidget>

#include <functional>

namespace slidora::ui {

// A picture element of the main window: draws its bitmap stretched to its
// own size and reports mouse presses and movement to its owner.
class PieceImage : public QWidget {
public:
    struct Handlers {
        std::function<void(Qt::MouseButton)> pressed;
        std::function<void()> moved;
    };

    PieceImage(QWidget* parent, Handlers handlers);

    void SetBitmap(QImage bitmap);
    const QImage& Bitmap() const { return bitmap_; }

    // Place and size in twips; the pixels follow from them.
    void SetPlace(const TwipsBox& place);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    Handlers handlers_;
    QImage bitmap_;
};

}  // namespace slidora::ui
