/*
 * Fills the global model tables from plain lists, numbering nodes and elements from 1 in list
 * order, and empties them again when a guard object leaves its scope.
 */
#pragma once
// A small model in the program's tables for the duration of one test.
#include <initializer_list>

#include "model/records.h"

struct ElementDef { int i, j, type, material, geometry; double rotation; };

inline void LoadModel(std::initializer_list<Vec3> nodes,
                      std::initializer_list<ElementDef> elements = {}) {
    ReleaseAll();
    ModelData& m = Model();
    int n = 0;
    for (const Vec3& p : nodes) m.nodes[++n] = CreateNode(p);
    int e = 0;
    for (const ElementDef& d : elements)
        m.elements[++e] = CreateElement(d.i, d.j, d.type, d.material, d.geometry, d.rotation);
    m.nodeCount = int16_t(n);
    m.elementCount = int16_t(e);
    m.nodesCreated = int16_t(n);
    m.elementsCreated = int16_t(e);
    m.modelComplete = true;
}

// Declared ahead of the first assertion, it clears the tables even when an ASSERT returns early.
struct ModelGuard {
    ~ModelGuard() {
        ReleaseAll();
        Model().nodeCount = Model().elementCount = 0;
    }
};
