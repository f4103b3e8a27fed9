// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/layout_cache.h"

// Keeps card layouts in two hashes that put() fills together: heights, which stay until keepOnly()
// or clear() drops them, and geometries, limited in number by evicting the least recently used.
// Storing or fetching a geometry stamps it from one rising counter; asking for a height does not,
// so it never protects a geometry from eviction.
size_t qHash(const LayoutKey &key, size_t seed)
{
    return qHashMulti(seed, key.fingerprint, key.context, key.width);
}

std::optional<int> LayoutCache::height(const LayoutKey &key) const
{
    const auto found = m_heights.constFind(key);
    if (found == m_heights.cend()) {
        ++m_misses;
        return std::nullopt;
    }
    ++m_hits;
    return *found;
}

std::shared_ptr<const CardGeometry> LayoutCache::geometry(const LayoutKey &key)
{
    const auto found = m_geometries.find(key);
    if (found == m_geometries.end())
        return nullptr;
    found->lastUse = ++m_uses;
    return found->geometry;
}

void LayoutCache::put(const LayoutKey &key, std::shared_ptr<const CardGeometry> geometry)
{
    m_heights.insert(key, geometry->height);
    // Replacing a key already kept needs no room, so only a new key evicts: at capacity 2 with
    // last uses 5 and 3, the entry with 3 goes.
    if (m_geometries.size() >= m_capacity && !m_geometries.contains(key)) {
        auto oldest = m_geometries.begin();
        for (auto it = m_geometries.begin(); it != m_geometries.end(); ++it) {
            if (it->lastUse < oldest->lastUse)
                oldest = it;
        }
        m_geometries.erase(oldest);
    }
    m_geometries.insert(key, {std::move(geometry), ++m_uses});
}

void LayoutCache::keepOnly(const QSet<LayoutKey> &keys)
{
    for (auto it = m_heights.begin(); it != m_heights.end();) {
        if (keys.contains(it.key()))
            ++it;
        else
            it = m_heights.erase(it);
    }
}

void LayoutCache::clear()
{
    m_heights.clear();
    m_geometries.clear();
}
