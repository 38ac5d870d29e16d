/*
 * Draws the moving parts of one cylinder from its CylinderPose: the crank web and main bearing,
 * crosshead, piston rod, crown and rings, skirt, and connecting rod. Each function depends only on
 * the pose and the layout constants, so any phase can be drawn on its own. Every part is built as
 * a QPainterPath and passed to style::drawPart with a shading brush and an outline pen. The
 * caller's order decides which parts cover which. pistonSkirtShape and pistonSkirtInkReach expose
 * the skirt's bounds so that the area it touches is known without drawing it.
 */
#include "engine_moving_parts.h"

#include "drawing_style.h"
#include "engine_layout.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

namespace frames {
namespace {

using namespace layout;
using style::circlePath;
using style::rectPath;

QPointF qt(Point p) { return QPointF(p.x, p.y); }

double degrees(double radians) { return radians * 180.0 / kPi; }

// Counterweight: a segment of a disc opposite the pin, its two corners
// rounded off as on a forging.
QPainterPath counterweight()
{
    // The coordinates are relative to the journal centre with y growing downward. The segment is
    // the part of the disc below y = flat, so it lies opposite a pin pointing straight up. For R =
    // 62, the corners sit at x = ±61.7 and about 5.6 degrees below the horizontal.
    const double R = kCounterweightRadius;
    const double flat = 6.0;      // the segment's flat edge, below the journal centre
    const double round = 8.0;     // how far the rounding reaches along each edge
    const double cornerX = std::sqrt(R * R - flat * flat);
    const double cornerAngle = degrees(std::asin(flat / R));
    // An arc length of 8 px turned into degrees. For R = 62 this is 8 / 62 rad, about 7.4 degrees.
    const double roundAngle = degrees(round / R);
    const auto onArc = [&](double angle) {
        const double a = angle * kPi / 180.0;
        return QPointF(R * std::cos(a), -R * std::sin(a));
    };
    QPainterPath weight;
    weight.moveTo(-cornerX + round, flat);
    weight.lineTo(cornerX - round, flat);
    // A quadratic curve whose control point is the sharp corner. It runs from 8 px short of the
    // corner on the flat edge to 8 px past it on the arc, replacing the corner.
    weight.quadTo(QPointF(cornerX, flat), onArc(-cornerAngle - roundAngle));
    // The current point is already the arc's start, so no extra line is added. The negative sweep
    // runs clockwise on screen, down through the bottom of the disc to the left corner's rounding,
    // covering about 154 degrees.
    weight.arcTo(QRectF(-R, -R, 2 * R, 2 * R), -cornerAngle - roundAngle, -(180.0 - 2 * cornerAngle - 2 * roundAngle));
    // Mirrors the right-hand corner, ending back at the start of the flat edge.
    weight.quadTo(QPointF(-cornerX, flat), QPointF(-cornerX + round, flat));
    weight.closeSubpath();
    return weight;
}

// Web with its counterweight, drawn with the crank pin straight up and then
// turned to the crank angle about the journal.
QPainterPath crankWeb(const CylinderPose& pose)
{
    const double r = crankTrain().crankRadius;
    // The hub sits on the journal and the boss on the pin at (0, -r), which is top dead centre,
    // where theta is 0.
    QPainterPath web = circlePath(QPointF(0, 0), kWebHubRadius);
    web = web.united(circlePath(QPointF(0, -r), kWebPinBossRadius));
    QPainterPath arm;
    arm.moveTo(-kWebHubRadius, 0);
    arm.lineTo(-kWebPinBossRadius, -r);
    arm.lineTo(kWebPinBossRadius, -r);
    arm.lineTo(kWebHubRadius, 0);
    arm.closeSubpath();
    // The tapered arm joins the hub to the boss. Uniting them makes the outline follow only the
    // outer edge.
    web = web.united(arm);

    web = web.united(counterweight());

    QTransform turn;
    turn.translate(pose.crankCentre.x, pose.crankCentre.y);
    // translate then rotate makes map() rotate about the journal first and move second. With y
    // downward, the boss at (0, -r) goes to (r sin theta, -r cos theta), which matches the pin
    // position in the pose. At theta = 90 degrees it lies right of the centre.
    turn.rotate(degrees(pose.theta));
    return turn.map(web.simplified());
}

} // namespace

void drawCrankThrow(QPainter& painter, const CylinderPose& pose)
{
    const QPainterPath web = crankWeb(pose);
    const QPointF centre = qt(pose.crankCentre);
    // The web goes down first; the bearing drawn next covers its middle.
    style::drawPart(painter, web, style::shadeFlat(web.boundingRect(), style::steel().darker(108)), style::partOutline());
    // The main bearing cut through in front of the web: shell, oil film and
    // journal, so the oil shows here as in the other bearings.
    QPainterPath shell = circlePath(centre, kMainShellOuter).subtracted(circlePath(centre, kMainShellInner));
    style::drawPart(painter, shell, QBrush(style::whiteMetal()), style::detailOutline());
    // The oil shows as the 1.5 px ring between the shell's inner radius (20) and the journal
    // (18.5).
    painter.fillPath(circlePath(centre, kMainShellInner).subtracted(circlePath(centre, kJournalRadius)), style::oil());
    style::drawPart(painter, circlePath(centre, kJournalRadius), style::shadeRound(centre, kJournalRadius, style::steel()),
                    style::partOutline());
}

void drawCrosshead(QPainter& painter, const CylinderPose& pose)
{
    const QPointF pin = qt(pose.crossheadPin);
    const double top = pin.y() - kCrossheadHalfHeight;
    const double bottom = pin.y() + kCrossheadHalfHeight;
    // Shoes with white-metal faces that bear on the guides.
    for (double side : {-1.0, 1.0}) {
        const double inner = pin.x() + side * kCrossheadHalfWidth;
        // The shoe face sits 1.6 px inside the guide face, at 44.4 px from the axis. The lining
        // takes the outer 3 px (41.4 to 44.4) and the steel takes 30 to 41.4. min and max put the
        // left edge first on either side.
        const double face = pin.x() + side * (kGuideFace - 1.6);
        const double metal = face - side * kShoeMetal;
        QPainterPath shoe = rectPath(std::min(inner, metal), pin.y() - kShoeHalfHeight, std::max(inner, metal),
                                     pin.y() + kShoeHalfHeight);
        style::drawPart(painter, shoe, style::shadeAcross(std::min(inner, metal), std::max(inner, metal), style::steel()),
                        style::partOutline());
        QPainterPath lining = rectPath(std::min(metal, face), pin.y() - kShoeHalfHeight, std::max(metal, face),
                                       pin.y() + kShoeHalfHeight);
        style::drawPart(painter, lining, QBrush(style::whiteMetal()), style::detailOutline());
    }
    QPainterPath body;
    body.addRoundedRect(QRectF(QPointF(pin.x() - kCrossheadHalfWidth, top), QPointF(pin.x() + kCrossheadHalfWidth, bottom)),
                        4.0, 4.0);
    // Drawn after the shoes, so the body's outline lies over their inner edges.
    style::drawPart(painter, body,
                    style::shadeAcross(pin.x() - kCrossheadHalfWidth, pin.x() + kCrossheadHalfWidth, style::steel()),
                    style::partOutline());
    // The rod's end is held in the crosshead by a nut sunk into its top.
    QPainterPath nut = rectPath(pin.x() - 12.0, top + 2.0, pin.x() + 12.0, top + 9.0);
    style::drawPart(painter, nut, style::shadeAcross(pin.x() - 12.0, pin.x() + 12.0, style::darkSteel()),
                    style::detailOutline());
}

void drawPistonRod(QPainter& painter, const CylinderPose& pose)
{
    const double x = pose.crossheadPin.x;
    const double top = pose.crownTopY + kRingBeltHeight;
    // The rod ends 2 px inside the crosshead top, at the nut's upper edge. The rod is drawn after
    // the crosshead, so no gap shows between them.
    const double bottom = pose.crossheadPin.y - kCrossheadHalfHeight + 2.0;
    style::drawPart(painter, rectPath(x - kRodRadius, top, x + kRodRadius, bottom),
                    style::shadeAcross(x - kRodRadius, x + kRodRadius, style::steel().lighter(106)), style::partOutline());
    // Flange on the rod's top, bolted to the underside of the crown.
    const double flangeBottom = top + kRodFlangeHeight;
    style::drawPart(painter, rectPath(x - kRodFlangeRadius, top, x + kRodFlangeRadius, flangeBottom),
                    style::shadeAcross(x - kRodFlangeRadius, x + kRodFlangeRadius, style::steel()), style::partOutline());
    for (double side : {-1.0, 1.0}) {
        // The bolts span 8 to 15 px from the axis, inside the 17 px flange and clear of the 8 px
        // rod.
        const double bolt = x + side * 11.5;
        style::drawPart(painter, rectPath(bolt - 3.5, flangeBottom, bolt + 3.5, flangeBottom + 4.0),
                        QBrush(style::darkSteel()), style::detailOutline());
    }
}

void drawPistonCrown(QPainter& painter, const CylinderPose& pose)
{
    const double x = pose.crossheadPin.x;
    const double top = pose.crownTopY;
    const double bottom = top + kRingBeltHeight;
    // A shallow bowl in the crown's top face.
    QPainterPath crown;
    crown.moveTo(x - kPistonRadius, bottom);
    crown.lineTo(x - kPistonRadius, top);
    crown.lineTo(x - 20.0, top);
    // The bowl is 40 px wide. A quadratic curve with its control point 9 px down dips 4.5 px at
    // the centre, because at t = 0.5 it lies at a quarter of each endpoint plus half the control
    // point.
    crown.quadTo(x, top + 9.0, x + 20.0, top);
    crown.lineTo(x + kPistonRadius, top);
    crown.lineTo(x + kPistonRadius, bottom);
    crown.closeSubpath();
    style::drawPart(painter, crown, style::shadeAcross(x - kPistonRadius, x + kPistonRadius, style::steel()),
                    style::partOutline());
    // Piston rings standing proud in their grooves.
    for (int ring = 0; ring < 4; ++ring) {
        // The four rings start at 9, 15, 21 and 27 px below the top. Each is 3 px tall, so the
        // last ends 30 px down, inside the 34 px belt. Each ring is 5 px deep, from radius 38 to
        // 33.
        const double ringTop = top + 9.0 + ring * 6.0;
        for (double side : {-1.0, 1.0}) {
            const double outer = x + side * kPistonRadius;
            const double inner = x + side * (kPistonRadius - 5.0);
            style::drawPart(painter, rectPath(std::min(outer, inner), ringTop, std::max(outer, inner), ringTop + 3.0),
                            QBrush(style::darkSteel()), style::detailOutline());
        }
    }
}

QPainterPath pistonSkirtShape(const CylinderPose& pose)
{
    const double x = pose.crossheadPin.x;
    const double top = pose.crownTopY + kRingBeltHeight;
    QPainterPath skirt;
    // The skirt starts where the ring belt ends and is 22 px tall. It is 0.5 px narrower in radius
    // than the crown. Drawing and skirtRegions both use this shape, so the bounds follow any
    // change to it.
    skirt.addRoundedRect(QRectF(QPointF(x - kSkirtRadius, top), QPointF(x + kSkirtRadius, top + kSkirtHeight)), 2.0, 2.0);
    return skirt;
}

double pistonSkirtInkReach()
{
    // Half the outline width (0.65 px) plus 1 px for antialiasing, giving 1.65 px.
    return style::partOutline().widthF() / 2.0 + 1.0;
}

void drawPistonSkirt(QPainter& painter, const CylinderPose& pose)
{
    const double x = pose.crossheadPin.x;
    style::drawPart(painter, pistonSkirtShape(pose),
                    style::shadeAcross(x - kSkirtRadius, x + kSkirtRadius, style::steel().lighter(104)),
                    style::partOutline());
}

void drawConnectingRod(QPainter& painter, const CylinderPose& pose)
{
    const QPointF top = qt(pose.crossheadPin);
    const QPointF bottom = qt(pose.crankPin);
    const double dx = bottom.x() - top.x();
    const double dy = bottom.y() - top.y();
    // The pins are always one rod length apart because of how cylinderPose places them, so with
    // the default train this is 184. (nx, ny) is the unit normal to the rod axis.
    const double length = std::hypot(dx, dy);
    const double nx = -dy / length;
    const double ny = dx / length;

    // Tapered shank between the two eyes.
    const double topHalf = 8.0;
    // The shank widens from 16 px at the small end to 24 px at the big end.
    const double bottomHalf = 12.0;
    QPainterPath shank;
    shank.moveTo(top.x() + nx * topHalf, top.y() + ny * topHalf);
    shank.lineTo(bottom.x() + nx * bottomHalf, bottom.y() + ny * bottomHalf);
    shank.lineTo(bottom.x() - nx * bottomHalf, bottom.y() - ny * bottomHalf);
    shank.lineTo(top.x() - nx * topHalf, top.y() - ny * topHalf);
    shank.closeSubpath();
    QPainterPath rod = shank.united(circlePath(top, kSmallEndRadius)).united(circlePath(bottom, kBigEndRadius));
    // The bores match the outer radii of the shells drawn into them below: 14.5 px at the small
    // end and 18 px at the big end.
    rod = rod.subtracted(circlePath(top, kCrossheadPinRadius + 2.5)).subtracted(circlePath(bottom, kBigEndShellOuter));
    // halfWidth is the big-end radius, so the gradient spans the rod's widest part.
    style::drawPart(painter, rod, style::shadeAcrossAxis(top, bottom, kBigEndRadius, style::steel().darker(104)),
                    style::partOutline());

    // Big-end cap joint, square to the rod, and its two bolts.
    painter.save();
    painter.setPen(style::detailOutline());
    // Both cap-joint lines follow the normal from the shell's edge (18) to the eye's edge (26),
    // which keeps them square to the rod.
    painter.drawLine(QPointF(bottom.x() + nx * kBigEndShellOuter, bottom.y() + ny * kBigEndShellOuter),
                     QPointF(bottom.x() + nx * kBigEndRadius, bottom.y() + ny * kBigEndRadius));
    painter.drawLine(QPointF(bottom.x() - nx * kBigEndShellOuter, bottom.y() - ny * kBigEndShellOuter),
                     QPointF(bottom.x() - nx * kBigEndRadius, bottom.y() - ny * kBigEndRadius));
    painter.restore();
    for (double side : {-1.0, 1.0}) {
        // The bolts sit 22 px out along the normal, between the shell (18) and the eye's edge
        // (26).
        const QPointF bolt(bottom.x() + side * nx * 22.0, bottom.y() + side * ny * 22.0);
        style::drawPart(painter, circlePath(bolt, 2.6), QBrush(style::darkSteel()), style::detailOutline());
    }

    // Bearing shells with their oil films, then the pins.
    QPainterPath bigShell = circlePath(bottom, kBigEndShellOuter).subtracted(circlePath(bottom, kCrankPinRadius + 1.4));
    // Big end: the shell runs from 18 down to 15.4, oil fills 15.4 to 14, and the pin is 14. Each
    // is drawn in that order over the rod's bore.
    style::drawPart(painter, bigShell, QBrush(style::whiteMetal()), style::detailOutline());
    painter.fillPath(circlePath(bottom, kCrankPinRadius + 1.4).subtracted(circlePath(bottom, kCrankPinRadius)),
                     style::oil());
    style::drawPart(painter, circlePath(bottom, kCrankPinRadius), style::shadeRound(bottom, kCrankPinRadius, style::steel()),
                    style::partOutline());

    QPainterPath smallShell =
        circlePath(top, kCrossheadPinRadius + 2.5).subtracted(circlePath(top, kCrossheadPinRadius + 1.2));
    // Small end: the shell runs from 14.5 down to 13.2, oil fills 13.2 to 12, and the 12 px
    // crosshead pin is drawn last, in the same order as the big end.
    style::drawPart(painter, smallShell, QBrush(style::whiteMetal()), style::detailOutline());
    painter.fillPath(circlePath(top, kCrossheadPinRadius + 1.2).subtracted(circlePath(top, kCrossheadPinRadius)),
                     style::oil());
    style::drawPart(painter, circlePath(top, kCrossheadPinRadius),
                    style::shadeRound(top, kCrossheadPinRadius, style::steel()), style::partOutline());
}

} // namespace frames
