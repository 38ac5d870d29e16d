/*
 * Draws the engine's fixed parts as a section through the cylinder axes, placed by the layout
 * constants and by crankTrain()'s cylinder centres and crank height. Helpers build one
 * QPainterPath per cylinder centre cx, and drawFixedStructure paints them in a set order, so later
 * fills lie over earlier ones. Frame, bedplate and block form one outline with every internal
 * space subtracted, leaving gaps that the liners, water, glands and oil then fill.
 */
#include "engine_structure.h"

#include "drawing_style.h"
#include "engine_layout.h"

#include <algorithm>

namespace frames {
namespace {

using namespace layout;
using style::circlePath;
using style::rectPath;

// Half-way between the first two cylinder axes; the casting, foundation and crank line are centred
// on it.
double midEngineX()
{
    const auto& x = crankTrain().cylinderX;
    return (x[0] + x[1]) / 2.0;
}

// A rectangle given by offsets from a cylinder axis.
QPainterPath around(double cx, double halfWidth, double top, double bottom)
{
    return rectPath(cx - halfWidth, top, cx + halfWidth, bottom);
}

// Bedplate, frame and cylinder block are drawn as one cut casting; the
// spaces inside it are cut away.
QPainterPath frameCasting()
{
    const double mid = midEngineX();
    const double crankY = crankTrain().crankCentreY;
    // Three stacked rectangles: the body from the firing face down to the guide space, the wider
    // bedplate, and the feet.
    QPainterPath outline = rectPath(mid - kEngineHalfSpan, kFiringFace, mid + kEngineHalfSpan, kGuideSpaceBottom);
    outline = outline.united(rectPath(mid - kBedplateHalfSpan, kGuideSpaceBottom, mid + kBedplateHalfSpan, kBedplateBottom));
    outline = outline.united(rectPath(mid - kFootHalfSpan, kFootTop, mid + kFootHalfSpan, kBedplateBottom));

    // The spaces overlap one another; they must add up, not cancel.
    QPainterPath spaces;
    // Under odd-even fill, a point inside two overlapping spaces, such as the liner and its
    // flange, would count as outside.
    spaces.setFillRule(Qt::WindingFill);
    for (double cx : crankTrain().cylinderX) {
        spaces.addPath(around(cx, kLinerFlangeOuter, kFiringFace, kLinerFlangeBottom));
        spaces.addPath(around(cx, kLinerOuter, kFiringFace, kLinerBottom));
        spaces.addPath(around(cx, kWaterOuter, kWaterTop, kWaterBottom));
        spaces.addPath(around(cx, kScavengeHalfWidth, kLinerBottom, kDiaphragmTop));
        spaces.addPath(around(cx, kGlandBodyHalfWidth, kDiaphragmTop, kDiaphragmBottom));
        spaces.addPath(around(cx, kGuideBack, kDiaphragmBottom, kGuideSpaceBottom));

        // The crankcase, less the pedestal that carries the main bearing.
        QPainterPath crankcase = around(cx, kCrankcaseHalfWidth, kGuideSpaceBottom - 1.0, kCrankcaseFloor);
        // The crankcase begins 1 above the guide space's bottom and the pedestal runs 1 below the
        // floor, so no hairline of metal survives at the shared edges.
        QPainterPath pedestal = around(cx, kPedestalHalfWidth, crankY, kCrankcaseFloor + 1.0)
                                    .united(circlePath(QPointF(cx, crankY), kPedestalHalfWidth));
        spaces.addPath(crankcase.subtracted(pedestal));
        // Added after the pedestal is removed, this circle cuts a round bearing seat into the
        // pedestal about the crank centre.
        spaces.addPath(circlePath(QPointF(cx, crankY), kMainShellOuter));
    }
    // A lightening space in the column between the two cylinders.
    const double innerGuide = crankTrain().cylinderX[0] + kGuideBack;
    // hollowHalf leaves 22 of wall between the hollow and the first cylinder's guide space: with
    // that space ending 40 left of mid, the hollow is 36 wide.
    const double hollowHalf = (mid - innerGuide) - 22.0;
    spaces.addPath(rectPath(mid - hollowHalf, kDiaphragmBottom + 18.0, mid + hollowHalf, kGuideSpaceBottom - 16.0));
    // The overlapping spaces are merged into one outline before the single subtraction.
    return outline.subtracted(spaces.simplified());
}

QPainterPath cylinderHead(double cx)
{
    QPainterPath head = around(cx, kHeadHalfWidth, kHeadTop, kFiringFace);
    // Shallow combustion recess over the bore, and the injector's bore.
    QPainterPath recess;
    // A 14-high rounded rectangle centred on the firing face, 4 inside the bore on each side; only
    // the half on the head's side of the face cuts it, so the recess is 7 deep.
    recess.addRoundedRect(QRectF(cx - kBoreRadius + 4.0, kFiringFace - 7.0, 2.0 * (kBoreRadius - 4.0), 14.0), 6.0, 6.0);
    head = head.subtracted(recess);
    head = head.subtracted(around(cx, 5.0, kHeadTop - 1.0, kFiringFace));
    return head;
}

QPainterPath headWater(double cx)
{
    // Passages on each side of the injector, 16 to 62 off the axis.
    QPainterPath water = rectPath(cx - 62.0, kHeadTop + 8.0, cx - 16.0, kHeadTop + 20.0);
    water.addRect(QRectF(QPointF(cx + 16.0, kHeadTop + 8.0), QPointF(cx + 62.0, kHeadTop + 20.0)));
    return water;
}

QPainterPath liner(double cx)
{
    QPainterPath body = around(cx, kLinerOuter, kLinerFlangeBottom, kLinerBottom)
                            .united(around(cx, kLinerFlangeOuter, kFiringFace, kLinerFlangeBottom));
    // The bore cut overshoots by 1 at both ends so it opens right through the liner.
    return body.subtracted(around(cx, kBoreRadius, kFiringFace - 1.0, kLinerBottom + 1.0));
}

QPainterPath guideBars(double cx)
{
    QPainterPath bars = rectPath(cx - kGuideBack, kGuideTop, cx - kGuideFace, kGuideBottom);
    bars.addRect(QRectF(QPointF(cx + kGuideFace, kGuideTop), QPointF(cx + kGuideBack, kGuideBottom)));
    return bars;
}

QPainterPath glandHousing(double cx)
{
    QPainterPath housing = around(cx, kGlandFlangeHalfWidth, kGlandFlangeTop, kDiaphragmTop)
                               .united(around(cx, kGlandBodyHalfWidth, kDiaphragmTop, kGlandBottom));
    // Bore for the rod with grooves for the rings.
    QPainterPath bore = around(cx, kRodRadius + 0.6, kGlandFlangeTop - 1.0, kGlandBottom + 1.0);
    // Winding fill lets the wider ring grooves add to the rod bore where they overlap.
    bore.setFillRule(Qt::WindingFill);
    bore.addPath(around(cx, kRodRadius + 6.0, kGlandFlangeTop + 3.0, kGlandFlangeTop + 14.0));
    bore.addPath(around(cx, kRodRadius + 6.0, kDiaphragmTop + 5.0, kGlandBottom - 3.0));
    return housing.subtracted(bore.simplified());
}

// Packing rings above (gas side) and scraper rings below (crankcase side),
// each drawn as its two cut ends beside the rod.
void drawGlandRings(QPainter& painter, double cx)
{
    // With side -1 the inner edge lies right of the outer, so min and max put the corners in
    // order.
    const auto ring = [&](double top, double bottom, const QColor& colour) {
        for (double side : {-1.0, 1.0}) {
            const double inner = cx + side * (kRodRadius + 0.3);
            const double outer = cx + side * (kRodRadius + 5.6);
            style::drawPart(painter, rectPath(std::min(inner, outer), top, std::max(inner, outer), bottom),
                            QBrush(colour), style::detailOutline());
        }
    };
    // Tops at +4 and +8.5 give two rings ending at +12, inside the groove that closes at +14; a
    // third top at +13 fails the bound.
    for (double top = kGlandFlangeTop + 4.0; top < kGlandFlangeTop + 13.0; top += 4.5)
        ring(top, top + 3.5, style::darkSteel());
    // Oil wiped off the rod gathers in the scraper chamber and drains away.
    for (double side : {-1.0, 1.0}) {
        // The oil fills the lower groove and is painted before the scraper rings so they lie over
        // it.
        const double inner = cx + side * (kRodRadius + 0.6);
        const double outer = cx + side * (kRodRadius + 6.0);
        painter.fillRect(QRectF(QPointF(std::min(inner, outer), kDiaphragmTop + 5.0),
                                QPointF(std::max(inner, outer), kGlandBottom - 3.0)),
                         style::oil().lighter(115));
    }
    // Scraper rings 3.2 high every 5, while a top stays more than 4 above the gland bottom.
    for (double top = kDiaphragmTop + 6.0; top < kGlandBottom - 4.0; top += 5.0)
        ring(top, top + 3.2, style::bronze().darker(115));
    // Drain drilled through the housing.
    for (double side : {-1.0, 1.0}) {
        // From the groove's outer wall to half a unit past the housing's side, within the oil
        // chamber's height.
        const double inner = cx + side * (kRodRadius + 6.0);
        const double outer = cx + side * (kGlandBodyHalfWidth + 0.5);
        painter.fillRect(QRectF(QPointF(std::min(inner, outer), kGlandBottom - 7.0),
                                QPointF(std::max(inner, outer), kGlandBottom - 4.5)),
                         style::oil());
    }
}

void drawGuideOil(QPainter& painter, double cx)
{
    for (double side : {-1.0, 1.0}) {
        const double face = cx + side * kGuideFace;
        // A 1.6-wide film on the inner side of each guide face.
        const double film = cx + side * (kGuideFace - 1.6);
        painter.fillRect(QRectF(QPointF(std::min(face, film), kGuideTop), QPointF(std::max(face, film), kGuideBottom)),
                         style::oil());
    }
}

void drawSumpOil(QPainter& painter, double cx)
{
    QPainterPath pool = around(cx, kCrankcaseHalfWidth, kOilLevel, kCrankcaseFloor)
                            .subtracted(around(cx, kPedestalHalfWidth, kOilLevel - 1.0, kCrankcaseFloor + 1.0));
    painter.fillPath(pool, style::oil());
    painter.save();
    painter.setPen(style::detailOutline());
    // The level line stops at the pedestal's sides; save and restore keep the pen change local.
    painter.drawLine(QPointF(cx - kCrankcaseHalfWidth, kOilLevel), QPointF(cx - kPedestalHalfWidth, kOilLevel));
    painter.drawLine(QPointF(cx + kPedestalHalfWidth, kOilLevel), QPointF(cx + kCrankcaseHalfWidth, kOilLevel));
    painter.restore();
}

// Holding-down bolts through the bedplate's feet, and head studs down
// into the block: bolts are drawn whole, not cut.
void drawBolt(QPainter& painter, double x, double nutTop, double nutBottom, double shankBottom)
{
    // The shank goes first so the wider nut covers its top end.
    style::drawPart(painter, rectPath(x - 3.0, nutBottom, x + 3.0, shankBottom),
                    style::shadeAcross(x - 3.0, x + 3.0, style::darkSteel().lighter(125)), style::partOutline());
    style::drawPart(painter, rectPath(x - 7.0, nutTop, x + 7.0, nutBottom),
                    style::shadeAcross(x - 7.0, x + 7.0, style::darkSteel().lighter(115)), style::partOutline());
}

void drawFoundation(QPainter& painter)
{
    const double mid = midEngineX();
    QPainterPath bed = rectPath(mid - kFootHalfSpan - 14.0, kBedplateBottom, mid + kFootHalfSpan + 14.0, kFoundationBottom);
    style::drawSection(painter, bed, style::Hatch::Backward, QColor(238, 236, 230));
    // One bolt 14 in from each foot's outer end, its nut sitting on the foot and its shank
    // reaching to 3 above the foundation's bottom.
    for (double side : {-1.0, 1.0})
        drawBolt(painter, mid + side * (kFootHalfSpan - 14.0), kFootTop - 7.0, kFootTop, kFoundationBottom - 3.0);
}

} // namespace

void drawFixedStructure(QPainter& painter)
{
    // Everything in the cylinder loop is painted over the casting, filling the cavities cut from
    // it.
    const QPainterPath casting = frameCasting();
    style::drawSection(painter, casting, style::Hatch::Forward);
    drawFoundation(painter);

    for (double cx : crankTrain().cylinderX) {
        // Cooling water fills the jacket round the liner.
        const QPainterPath jacket = around(cx, kWaterOuter, kWaterTop, kWaterBottom)
                                        .subtracted(around(cx, kLinerOuter, kWaterTop - 1.0, kWaterBottom + 1.0));
        painter.fillPath(jacket, style::coolingWater());

        style::drawSection(painter, liner(cx), style::Hatch::Backward, style::linerIron());
        style::drawSection(painter, cylinderHead(cx), style::Hatch::Backward);
        // Painted after the head's section so it covers the hatching, then outlined.
        painter.fillPath(headWater(cx), style::coolingWater());
        painter.save();
        painter.setPen(style::sectionOutline());
        painter.drawPath(headWater(cx));
        painter.restore();

        // Fuel injector in the head's centre bore.
        QPainterPath injector = around(cx, 5.0, kHeadTop - 8.0, kFiringFace - 10.0)
                                    .united(around(cx, 2.5, kFiringFace - 10.0, kFiringFace - 4.0));
        style::drawPart(painter, injector, style::shadeAcross(cx - 5.0, cx + 5.0, style::steel()), style::partOutline());
        // Studs run from the head's top to 30 below the firing face, drawn over the sections.
        for (double side : {-1.0, 1.0})
            drawBolt(painter, cx + side * kHeadStudOffset, kHeadTop - 7.0, kHeadTop, kFiringFace + 30.0);

        style::drawSection(painter, guideBars(cx), style::Hatch::Backward, style::linerIron());
        drawGuideOil(painter, cx);
        style::drawSection(painter, glandHousing(cx), style::Hatch::Backward, style::bronze());
        drawGlandRings(painter, cx);
        drawSumpOil(painter, cx);
    }
}

void drawCentreLines(QPainter& painter)
{
    painter.save();
    painter.setPen(style::centreLine());
    painter.setBrush(Qt::NoBrush);
    const double crankY = crankTrain().crankCentreY;
    for (double cx : crankTrain().cylinderX)
        painter.drawLine(QPointF(cx, kHeadTop - 14.0), QPointF(cx, kBedplateBottom + 8.0));
    const double mid = midEngineX();
    painter.drawLine(QPointF(mid - kBedplateHalfSpan - 12.0, crankY), QPointF(mid + kBedplateHalfSpan + 12.0, crankY));
    painter.restore();
}

} // namespace frames
