#pragma once
// Edits of the node and element tables that keep the model dense and every
// element end on an existing node, drawing and erasing the items they touch.
// Boundary blocks (and element load blocks) travel with their records, so the
// load case stays on the nodes and elements it belongs to.
#include "modelutil/model_utility.h"

// Whether this run of the utility carries a load file: new nodes then get a
// boundary block and new elements a load block.
bool LoadFilePresent();

// Node table. AppendNode gives the next number and draws the node; false when
// the table is full or the record cannot be created (count unchanged).
bool AppendNode(const Vec3& p);
bool NodeInUse(int n);
// Puts node n (1..count) at p; nothing is drawn.
void SetNodePoint(int n, const Vec3& p);
// Removes node n (1..count): the nodes above move down one number with their
// boundary data and every element end above n follows.
void RemoveNode(int n);
// Element ends at `drop` go to `keep`, then `drop` is removed.
void MergeNode(int keep, int drop);
// Removes the unused nodes of first..last.
void CompressRange(int first, int last);
// Merges every later node of first..last that lies within the tolerance box of
// an earlier one into it; the lower number survives.
void MergeOverlappedNodes(int first, int last, const Vec3& tolerance);

// Element table. Equal ends create nothing and count as success, so generators
// go on with their next pair; false when the table is full, an end is not a
// node, or the record cannot be created.
bool AppendElement(int nodeI, int nodeJ, int type, int material, int geometry, double angle);
void RemoveElement(int e);
// Removes later elements of first..last that join the same two nodes as an
// earlier one, and those whose two ends are the same node.
void RemoveOverlappedElements(int first, int last);
// Changes of one element, its beam triad or property label erased and drawn again.
void SetRotationShown(int e, double angle);
void SetPropertiesShown(int e, int material, int geometry);
void SetTypeShown(int e, int type);
