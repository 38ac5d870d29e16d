// The floor for start-up figures: the least a Qt 6 Widgets program does to
// show content. It opens a 1002 x 643 window and paints it one flat colour;
// no decoding, no timer, no input handling. Its title and colour are what
// first_frame_probe looks for.

#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class FloorWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x33, 0x66, 0x99));
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    FloorWindow window;
    window.setWindowTitle(QStringLiteral("gelmor bench floor"));
    window.setFixedSize(1002, 643);
    window.setAttribute(Qt::WA_OpaquePaintEvent);
    window.show();
    return app.exec();
}
