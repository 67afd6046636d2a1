#pragma once
// The extremes of the results held in the records, as reading a results file
// would find them (ties keep the earlier item).
#include <cmath>

#include "analysis/plot_file.h"
#include "model/records.h"

inline void FindResultExtremes() {
    ResultExtremes& x = PlotExtremes();
    x = ResultExtremes{};
    auto consider = [](Extreme& e, double v, int number) {
        if (std::fabs(v) > std::fabs(e.value)) e = {v, number};
    };
    const ModelData& m = Model();
    for (int n = 1; n <= m.nodeCount; ++n)
        for (int d = 1; d <= 6; ++d) consider(x.node[d], m.nodes[n]->result->displacement[d], n);
    for (int e = 1; e <= m.elementCount; ++e)
        for (int k = 0; k < 12; ++k) {
            consider(x.load[k / 2], m.elements[e]->result->load[k], e);
            consider(x.stress[k / 2], m.elements[e]->result->stress[k], e);
        }
}
