#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>

// The drawing conventions of the frames: one outline weight per kind of part,
// section hatching in two directions so that touching parts stay apart, and
// shading from a single light falling from the upper left.
namespace frames::style {

// Outline weights, one per kind.
QPen sectionOutline();   // cut faces of the fixed structure
QPen partOutline();      // moving parts seen in elevation
QPen detailOutline();    // rings, bolts, bearing shells
QPen hatchLine();
QPen centreLine();       // chain line through axes

// Fill colours.
QColor castIron();
QColor linerIron();
QColor bronze();
QColor whiteMetal();
QColor coolingWater();
QColor oil();
QColor steel();
QColor darkSteel();

enum class Hatch { Forward, Backward };

// Fills a cut face, hatches it at 45 degrees on a grid shared by the whole
// picture, and outlines it.
void drawSection(QPainter& painter, const QPainterPath& face, Hatch direction,
                 const QColor& fill = castIron());

// Cylindrical shading across a vertical body from `left` to `right`: a
// highlight a third of the way in from the lit side.
QBrush shadeAcross(double left, double right, const QColor& base);

// The same across a body whose axis runs from `from` to `to` at any angle.
QBrush shadeAcrossAxis(QPointF from, QPointF to, double halfWidth, const QColor& base);

// A round end seen face on: a highlight towards the upper left.
QBrush shadeRound(QPointF centre, double radius, const QColor& base);

// A flat plate lit from the upper left across its extent.
QBrush shadeFlat(const QRectF& extent, const QColor& base);

// Fills `shape` with `fill` and outlines it with `outline`.
void drawPart(QPainter& painter, const QPainterPath& shape, const QBrush& fill, const QPen& outline);

QPainterPath rectPath(double left, double top, double right, double bottom);
QPainterPath circlePath(QPointF centre, double radius);

} // namespace frames::style
