// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/box_math.h"

#include <QVarLengthArray>
#include <algorithm>

namespace BoxMath {

namespace {

// Eight bits of fraction, so that shares of a length add up without drift.
using Fixed = qint64;
Fixed toFixed(int value)
{
    return Fixed(value) * 256;
}
int roundFixed(Fixed value)
{
    return value % 256 < 128 ? int(value / 256) : 1 + int(value / 256);
}

// A stretching box asks for no more than its minimum: stretch decides the rest.
int smartHint(const Box &box)
{
    return box.stretch > 0 ? box.minimum : box.hint;
}

} // namespace

void share(QList<Box> &boxes, int pos, int space, int spacing)
{
    const int count = int(boxes.size());
    if (count == 0)
        return;
    int sumHint = 0;
    int sumMinimum = 0;
    int sumStretch = 0;
    int expandingCount = 0;
    for (const Box &box : std::as_const(boxes)) {
        sumHint += smartHint(box);
        sumMinimum += box.minimum;
        sumStretch += box.stretch;
        expandingCount += box.expanding ? 1 : 0;
    }
    int sumSpacing = spacing * (count - 1);
    QVarLengthArray<bool, 16> done(count, false);
    int extraSpace = 0;

    if (space < sumMinimum + sumSpacing) {
        // Less than the minimum: the biggest minimums give first.
        const int minimumTotal = sumMinimum + sumSpacing;
        spacing = minimumTotal > 0 ? spacing * space / minimumTotal : 0;
        sumSpacing = spacing * (count - 1);
        QVarLengthArray<int, 16> minimums;
        for (const Box &box : std::as_const(boxes))
            minimums.append(box.minimum);
        std::sort(minimums.begin(), minimums.end());
        const int spaceLeft = space - sumSpacing;
        int sum = 0;
        int index = 0;
        int spaceUsed = 0;
        int current = 0;
        while (index < count && spaceUsed < spaceLeft) {
            current = minimums.at(index);
            spaceUsed = sum + current * (count - index);
            sum += current;
            ++index;
        }
        --index;
        const int deficit = spaceUsed - spaceLeft;
        const int items = count - index;
        const int deficitPerItem = qMax(1, deficit / items);
        int remainder = deficit % deficitPerItem;
        const int largest = minimums.at(index) - deficitPerItem;
        for (Box &box : boxes) {
            box.size = qMin(box.minimum, largest);
            if (box.minimum > largest && remainder) {
                --box.size;
                --remainder;
            }
        }
    } else if (space < sumHint + sumSpacing) {
        // Between minimum and preferred: every box gives up the same.
        int n = count;
        int spaceLeft = space - sumSpacing;
        int overdraft = sumHint - spaceLeft;
        for (int i = 0; i < count; ++i) {
            Box &box = boxes[i];
            if (box.minimum >= smartHint(box)) {
                box.size = smartHint(box);
                done[i] = true;
                spaceLeft -= box.size;
                --n;
            }
        }
        bool finished = n == 0;
        while (!finished) {
            finished = true;
            const Fixed over = toFixed(overdraft);
            Fixed share = 0;
            for (int i = 0; i < count; ++i) {
                Box &box = boxes[i];
                if (done[i])
                    continue;
                share += over / n;
                const int given = roundFixed(share);
                box.size = smartHint(box) - given;
                share -= toFixed(given);
                if (box.size < box.minimum) {
                    done[i] = true;
                    box.size = box.minimum;
                    finished = false;
                    overdraft -= smartHint(box) - box.minimum;
                    --n;
                    break;
                }
            }
        }
    } else {
        // More than preferred: shared by stretch, and no box below its preferred size.
        int n = count;
        int spaceLeft = space - sumSpacing;
        // A box that takes `size` and is left out of the sharing from now on.
        const auto settle = [&](int i, int size) {
            boxes[i].size = size;
            done[i] = true;
            spaceLeft -= size;
            sumStretch -= boxes[i].stretch;
            expandingCount -= boxes[i].expanding ? 1 : 0;
            --n;
        };
        for (int i = 0; i < count; ++i) {
            if (boxes[i].maximum <= smartHint(boxes[i]))
                settle(i, smartHint(boxes[i]));
        }
        extraSpace = spaceLeft;
        int surplus = 0;
        int deficit = 0;
        do {
            surplus = deficit = 0;
            const Fixed room = toFixed(spaceLeft);
            Fixed share = 0;
            for (int i = 0; i < count; ++i) {
                Box &box = boxes[i];
                if (done[i])
                    continue;
                extraSpace = 0;
                if (sumStretch > 0)
                    share += room * box.stretch / sumStretch;
                else if (expandingCount > 0)
                    share += room * (box.expanding ? 1 : 0) / expandingCount;
                else
                    share += room / n;
                const int given = roundFixed(share);
                box.size = given;
                share -= toFixed(given);
                if (given < smartHint(box))
                    deficit += smartHint(box) - given;
                else if (given > box.maximum)
                    surplus += given - box.maximum;
            }
            // The side that is further off is put right first: boxes short of their
            // preferred size get it, or boxes past their maximum are held to it.
            for (int i = 0; i < count; ++i) {
                if (done[i])
                    continue;
                if (deficit > 0 && surplus <= deficit && boxes[i].size < smartHint(boxes[i]))
                    settle(i, smartHint(boxes[i]));
                else if (surplus > 0 && surplus >= deficit && boxes[i].size > boxes[i].maximum)
                    settle(i, boxes[i].maximum);
            }
        } while (n > 0 && surplus != deficit);
        if (n == 0)
            extraSpace = spaceLeft;
    }

    // Space no box wanted goes between them and to both ends.
    const int extra = extraSpace / (count + 1);
    int at = pos + extra;
    for (Box &box : boxes) {
        box.pos = at;
        at += box.size + spacing + extra;
    }
}

} // namespace BoxMath
