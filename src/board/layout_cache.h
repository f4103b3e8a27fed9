// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/card_geometry.h"

#include <QHash>
#include <QSet>
#include <memory>
#include <optional>

// What a card's layout is known by: its content (fingerprint), the board it is drawn
// for (look, categories, fonts: the context) and its column width.
struct LayoutKey
{
    quint64 fingerprint = 0;
    quint64 context = 0;
    int width = 0;

    bool operator==(const LayoutKey &other) const = default;
};
size_t qHash(const LayoutKey &key, size_t seed = 0);

// Kept layouts. Every card's height is kept (a few bytes each, for placing the whole
// board), but whole geometries (the texts and rectangles that paint a card) only for
// the most recently used cards: those in view and about to come into view.
class LayoutCache
{
public:
    explicit LayoutCache(int geometries = 96)
        : m_capacity(qMax(1, geometries))
    {
    }

    std::optional<int> height(const LayoutKey &key) const;
    std::shared_ptr<const CardGeometry> geometry(const LayoutKey &key);
    // Keeps the geometry and its height.
    void put(const LayoutKey &key, std::shared_ptr<const CardGeometry> geometry);
    // Forgets the heights of every key but these, so that the kept heights follow the
    // cards on the board instead of every card ever shown.
    void keepOnly(const QSet<LayoutKey> &keys);
    void clear();

    int heightCount() const { return int(m_heights.size()); }
    int geometryCount() const { return int(m_geometries.size()); }
    qint64 hits() const { return m_hits; }
    qint64 misses() const { return m_misses; }

private:
    struct Kept
    {
        std::shared_ptr<const CardGeometry> geometry;
        quint64 lastUse = 0;
    };

    int m_capacity;
    QHash<LayoutKey, int> m_heights;
    QHash<LayoutKey, Kept> m_geometries;
    quint64 m_uses = 0;
    mutable qint64 m_hits = 0;
    mutable qint64 m_misses = 0;
};
