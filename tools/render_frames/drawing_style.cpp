/*
 * Supplies the pens, fill colours, gradient brushes and path helpers that the frame renderers draw
 * with. Every pen comes from one helper with round caps and joins, in picture units. Each brush
 * maker derives all its gradient stops from one base colour, so choosing a colour yields a whole
 * shaded part. drawSection and drawPart wrap their painter changes in save and restore, so the
 * caller's pen, brush and clip come back unchanged.
 */
#include "drawing_style.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>

namespace frames::style {
namespace {

const QColor kInk(28, 30, 34);
// The gap between neighbouring hatch lines, measured square to the lines.
constexpr double kHatchSpacing = 6.0;

QPen pen(const QColor& color, double width)
{
    QPen p(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Non-cosmetic, so line widths scale with any transform set on the painter.
    p.setCosmetic(false);
    return p;
}

// Light falls from the upper left; surfaces turned towards it are brighter.
QGradientStops cylinderStops(const QColor& base)
{
    // Positions run from the lit side (0) to the shadow side (1). A slightly dark rim sits at the
    // lit edge, the highlight at 0.30, the plain base at 0.55, and the darkest tone at the far
    // edge.
    return {
        {0.00, base.darker(118)},
        {0.30, base.lighter(135)},
        {0.55, base},
        {1.00, base.darker(160)},
    };
}

} // namespace

QPen sectionOutline() { return pen(kInk, 1.6); }
QPen partOutline() { return pen(kInk, 1.3); }
QPen detailOutline() { return pen(kInk, 0.8); }
QPen hatchLine() { return pen(QColor(70, 72, 78), 0.7); }

QPen centreLine()
{
    QPen p = pen(QColor(60, 90, 140), 0.7);
    // Flat caps keep each dash at its set length, whereas round caps would stretch it by the pen
    // width. The pattern is in pen widths: an 18-unit dash, a 4-unit gap, a 3-unit dot and another
    // 4-unit gap.
    p.setCapStyle(Qt::FlatCap);
    p.setDashPattern({18.0, 4.0, 3.0, 4.0});
    return p;
}

QColor castIron() { return QColor(232, 230, 224); }
QColor linerIron() { return QColor(222, 225, 231); }
QColor bronze() { return QColor(226, 206, 160); }
QColor whiteMetal() { return QColor(236, 228, 196); }
QColor coolingWater() { return QColor(206, 228, 246); }
QColor oil() { return QColor(214, 150, 40); }
QColor steel() { return QColor(176, 184, 196); }
QColor darkSteel() { return QColor(112, 120, 134); }

void drawSection(QPainter& painter, const QPainterPath& face, Hatch direction, const QColor& fill)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(face);

    // Intersected with any clip the caller set. The restore below lifts it again.
    painter.setClipPath(face, Qt::IntersectClip);
    painter.setPen(hatchLine());
    // The box is grown by 2 px so that the hatch lines run past the face's edges before clipping
    // trims them.
    const QRectF box = face.boundingRect().adjusted(-2, -2, 2, 2);
    // Lines of constant x + y (forward, rising to the right) or x - y
    // (backward); the constant runs on one grid for the whole picture so
    // neighbouring faces hatched alike line up.
    const double step = kHatchSpacing * std::sqrt(2.0);
    if (direction == Hatch::Forward) {
        // Flooring to a multiple of step puts every face on the same grid. For example, if left +
        // top = 100 and step is about 8.485, the first line is c = 11 * 8.485, about 93.3.
        const double first = std::floor((box.left() + box.top()) / step) * step;
        for (double c = first; c <= box.right() + box.bottom(); c += step)
            painter.drawLine(QPointF(c - box.bottom(), box.bottom()), QPointF(c - box.top(), box.top()));
    } else {
        // Backward lines have constant x - y. The endpoints (c + top, top) and (c + bottom,
        // bottom) both satisfy it, with c spanning from left - bottom to right - top.
        const double first = std::floor((box.left() - box.bottom()) / step) * step;
        for (double c = first; c <= box.right() - box.top(); c += step)
            painter.drawLine(QPointF(c + box.top(), box.top()), QPointF(c + box.bottom(), box.bottom()));
    }
    painter.restore();

    // The outline is drawn after the clip is removed. Under the clip, half of its stroke outside
    // the face would be cut off.
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(sectionOutline());
    painter.drawPath(face);
    painter.restore();
}

QBrush shadeAcross(double left, double right, const QColor& base)
{
    // The gradient varies only along x, so the y of 0 has no effect.
    QLinearGradient gradient(QPointF(left, 0.0), QPointF(right, 0.0));
    gradient.setStops(cylinderStops(base));
    return QBrush(gradient);
}

QBrush shadeAcrossAxis(QPointF from, QPointF to, double halfWidth, const QColor& base)
{
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    const double length = std::hypot(dx, dy);
    // Unit normal; pick the side that faces the light (left/up) as the start.
    double nx = -dy / length;
    double ny = dx / length;
    if (nx + ny > 0.0) {
        nx = -nx;
        ny = -ny;
    }
    const QPointF mid((from.x() + to.x()) / 2.0, (from.y() + to.y()) / 2.0);
    QLinearGradient gradient(QPointF(mid.x() + nx * halfWidth, mid.y() + ny * halfWidth),
                             QPointF(mid.x() - nx * halfWidth, mid.y() - ny * halfWidth));
    gradient.setStops(cylinderStops(base));
    return QBrush(gradient);
}

QBrush shadeRound(QPointF centre, double radius, const QColor& base)
{
    // The focal point sits 0.35 radius up and to the left of the centre, where the highlight
    // gathers.
    QRadialGradient gradient(centre, radius, QPointF(centre.x() - radius * 0.35, centre.y() - radius * 0.35));
    gradient.setStops({
        {0.00, base.lighter(140)},
        {0.60, base},
        {1.00, base.darker(150)},
    });
    return QBrush(gradient);
}

QBrush shadeFlat(const QRectF& extent, const QColor& base)
{
    // The gradient runs along the diagonal from the top-left corner, lightest there, to the
    // bottom-right corner, darkest.
    QLinearGradient gradient(extent.topLeft(), extent.bottomRight());
    gradient.setStops({
        {0.00, base.lighter(122)},
        {1.00, base.darker(135)},
    });
    return QBrush(gradient);
}

void drawPart(QPainter& painter, const QPainterPath& shape, const QBrush& fill, const QPen& outline)
{
    painter.save();
    painter.setBrush(fill);
    painter.setPen(outline);
    painter.drawPath(shape);
    painter.restore();
}

QPainterPath rectPath(double left, double top, double right, double bottom)
{
    QPainterPath path;
    path.addRect(QRectF(QPointF(left, top), QPointF(right, bottom)));
    return path;
}

QPainterPath circlePath(QPointF centre, double radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

} // namespace frames::style
