/*
 * Builds one complete frame for a phase. It paints the fixed structure, then each cylinder's
 * moving parts, and finally the centre lines on top. skirtRegions bounds, per cylinder, the only
 * area that the skirt choice can change.
 */
#include "engine_drawing.h"

#include "engine_layout.h"
#include "engine_moving_parts.h"
#include "engine_structure.h"

#include <QPainter>

namespace frames {

QImage renderFrame(int phase, SkirtView skirts)
{
    QImage image(layout::kFrameWidth, layout::kFrameHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);

    drawFixedStructure(painter);
    // Later calls paint over earlier ones. The skirt goes after the crown and before the
    // connecting rod, so the rod still overlaps it.
    for (int cylinder = 0; cylinder < kCylinderCount; ++cylinder) {
        const CylinderPose pose = cylinderPose(phase, cylinder);
        drawCrankThrow(painter, pose);
        drawCrosshead(painter, pose);
        drawPistonRod(painter, pose);
        drawPistonCrown(painter, pose);
        if (skirts == SkirtView::Shown)
            drawPistonSkirt(painter, pose);
        drawConnectingRod(painter, pose);
    }
    drawCentreLines(painter);
    painter.end();
    return image;
}

std::vector<QRect> skirtRegions(int phase)
{
    std::vector<QRect> regions;
    const double reach = pistonSkirtInkReach();
    for (int cylinder = 0; cylinder < kCylinderCount; ++cylinder) {
        // Grown by the outline's ink reach so that antialiased edge pixels fall inside.
        // toAlignedRect then rounds outward to whole pixels.
        const QRectF ink = pistonSkirtShape(cylinderPose(phase, cylinder)).boundingRect().adjusted(-reach, -reach, reach, reach);
        regions.push_back(ink.toAlignedRect());
    }
    return regions;
}

} // namespace frames
