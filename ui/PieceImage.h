#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

namespace slidora::ui {

// A picture element of the main window: draws its bitmap stretched to its
// own size, keeps its place and size in twips exactly as they were set, and
// reports mouse presses and movement to its owner.
class PieceImage : public QWidget {
public:
    struct Handlers {
        std::function<void(Qt::MouseButton)> pressed;
        std::function<void()> moved;
    };

    PieceImage(QWidget* parent, Handlers handlers);

    void SetBitmap(QImage bitmap);
    const QImage& Bitmap() const { return bitmap_; }

    int LeftTwips() const { return left_; }
    int TopTwips() const { return top_; }
    int WidthTwips() const { return width_; }
    int HeightTwips() const { return height_; }
    void SetLeftTwips(int twips);
    void SetTopTwips(int twips);
    void SetWidthTwips(int twips);
    void SetHeightTwips(int twips);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void ApplyGeometry();

    Handlers handlers_;
    QImage bitmap_;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace slidora::ui
