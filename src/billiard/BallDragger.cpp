/*
 * Computes centre limits that keep the whole ball inside: left 0.25, width 100 and radius 2 give
 * 27.
 */
#include "billiard/BallDragger.h"

#include "billiard/world/Table.h"

BallDragger::Bounds BallDragger::toTableUnits(const PoolConfig::Rectangle& f, const Table& table, double radius) {
    return {f.left() * table.playAreaW() + radius, f.right() * table.playAreaW() - radius,
            f.top() * table.playAreaH() + radius, f.bottom() * table.playAreaH() - radius};
}
