#pragma once

#include "roads.h"

#include <QPainter>

// Point and line symbols, shared by the map body and the legend.
void drawSettlementSymbol(QPainter& painter, const QPointF& at, Rank rank, double unit);
void drawPeakSymbol(QPainter& painter, const QPointF& at, double unit);
void drawRoadSample(QPainter& painter, const QPolygonF& line, bool major, double unit);
double settlementRadius(Rank rank, double unit);

void drawRivers(QPainter& painter, const Hydrology& hydro, double unit);
void drawRoads(QPainter& painter, const std::vector<Road>& roads, double unit);
