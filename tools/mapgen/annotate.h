#pragma once

#include "gazetteer.h"
#include "hydrology.h"
#include "labels.h"
#include "names.h"
#include "settlements.h"

struct Peak {
    QPointF pos;  // image pixels
    float height = 0;
    QString name;
};

// The highest summits, well apart from each other and off the furniture.
std::vector<Peak> findPeaks(const Terrain& terrain, const std::vector<QRectF>& reserved, int count,
                            NameGenerator& names);

// Each adds the names it could place to `placed`.
void drawPeaks(QPainter& painter, LabelPlacer& labels, const std::vector<Peak>& peaks, double unit,
               Gazetteer& placed);
void labelSettlements(LabelPlacer& labels, const std::vector<Settlement>& towns, double unit, Gazetteer& placed);
void labelSea(LabelPlacer& labels, const Terrain& terrain, NameGenerator& names, int count, double unit,
              Gazetteer& placed);
void labelLakes(LabelPlacer& labels, const Terrain& terrain, const Hydrology& hydro, NameGenerator& names,
                double unit, Gazetteer& placed);
void labelRivers(LabelPlacer& labels, const Hydrology& hydro, NameGenerator& names, int count, double unit,
                 Gazetteer& placed);
