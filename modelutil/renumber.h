#pragma once
// Node renumbering: breadth-first numberings of an interval of nodes from every
// start node, the best one kept, so that the largest node difference of the
// elements (the solver's band) shrinks.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

struct RenumberStore {
    int nodeCount = 0;
    int best = 0;                                // b: the difference an attempt must beat
    std::vector<std::vector<int16_t>> neighbours;  // [node], as many as the node has
    std::vector<int> marks;                      // [node]: position given by the attempt
    std::vector<int> newNumbers;                 // [node]: accepted new number
    std::vector<int> order;                      // [position]: node at that position
};

// The size the store takes from the memory budget for the model in memory:
// the fixed tables, and wider neighbour lists when a node joins more than 53 others.
size_t RenumberStoreBytes();
// Sizes the tables for the model's node count, all zero.
void SizeStore(RenumberStore& s);

// New numbers start as the identity; every element adds each end to the other's
// list unless it is there already (an element from a node to itself lists the
// node as its own neighbour).
void BuildNeighbours(RenumberStore& s);

struct NumberingAttempt {
    bool abandoned = false;
    int largest = 0;  // largest position difference of the attempt
};
// Positions first..last handed out breadth-first from start node `start`; the
// attempt is abandoned as soon as a difference reaches s.best.
NumberingAttempt NumberFrom(RenumberStore& s, int first, int last, int start);
// Tries every start node of first..last against the model's present difference;
// each complete attempt that beats the best so far records its numbers. Returns 0,
// or the first node of the interval that a complete attempt did not reach.
int BestNumbering(RenumberStore& s, int first, int last);
// The optimising loop over start..end, cutting the interval where a numbering
// does not reach every node. `pass(k, a, b)` is told each pass k and its interval
// a..b and returns false to stop (Esc); then the result is false.
using RenumberPass = std::function<bool(int k, int a, int b)>;
bool OptimiseNumbering(RenumberStore& s, int start, int end, const RenumberPass& pass);
// Every node has its own new number.
bool IsPermutation(const RenumberStore& s);
// Element ends and node positions go to their new numbers (nothing happens
// unless the new numbers are a renumbering).
void ApplyNumbering(const RenumberStore& s);
// Boundary data of every node goes to its new number.
void CarryBoundaries(const RenumberStore& s);

// The "Renumber" command of the MAIN menu.
void RenumberNodes();
