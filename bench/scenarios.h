// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class BenchTable;

// Each scenario adds its rows to the table; they share nothing but the table.
namespace Scenarios {
void readAnswer(BenchTable &table);
void applyAnswer(BenchTable &table);
void timerTick(BenchTable &table);
void idleCost(BenchTable &table);
void newOrderLatency(BenchTable &table);
void coldStart(BenchTable &table);
void memory(BenchTable &table);
void scrolling(BenchTable &table);
void bigMemory(BenchTable &table);
void finishedMemory(BenchTable &table);
void switchBoards(BenchTable &table);
void statsPage(BenchTable &table);
void outbox(BenchTable &table);
void expoBoard(BenchTable &table);
} // namespace Scenarios
