// The value pass and the node or element pass of the load commands.
#include "loadutil/load_commands.h"

#include "model/records.h"
#include "ui/console.h"
#include "ui/graphic_window.h"

RangePass LoadPass(const std::string& title, const std::string& heading, Layer layer, LoadItems of,
                   const std::string& counterLabel, const int16_t& counter,
                   const std::vector<std::string>& labels) {
    const bool nodes = of == LoadItems::Nodes;
    // Reads the model at each call, so the pass follows a changed item count.
    const auto items = [nodes] { return int(nodes ? Model().nodeCount : Model().elementCount); };
    RangePass pass;
    pass.title = title;
    pass.autoLayers = {nodes ? Layer::NodeNumbers : Layer::ElementNumbers};
    pass.layers = {layer};
    pass.items = items;
    // The counter is held by reference so that the line shows edits as they happen; it must
    // outlive the pass. The label is copied. Twelve elements and three temperatures read "ne=12 |
    // ntemp=3", and the blanks cover a longer earlier text.
    pass.status = [items, nodes, counterLabel, &counter] {
        return std::string(nodes ? "nn=" : "ne=") + WholeToText(items()) + counterLabel +
               WholeToText(counter) + Blanks(10);
    };
    pass.labels = labels;
    // The heading takes row 0, which puts the first value on row 1.
    pass.labels.insert(pass.labels.begin(), heading);
    pass.order = PassOrder::ValuesFirst;
    pass.rangePrompt = nodes ? "Nodes > " : "Elems > ";
    pass.after = ClearPromptLine;
    return pass;
}

void RunRealColumn(RangePass pass, double low, double high,
                   void (*apply)(int, const std::vector<double>&)) {
    // One text per label without the heading, so the labels must hold at least the heading, as
    // LoadPass ensures.
    std::vector<std::string> texts(pass.labels.size() - 1, "0");
    std::vector<double> values(texts.size());
    pass.askValues = [&] {
        for (size_t i = 0; i < texts.size(); ++i)
            if (!Answered(AskRealField(PassRow(int(i) + 1), texts[i], low, high), values[i])) return false;
        return true;
    };
    pass.apply = [&](int item) {
        apply(item, values);
        return true;
    };
    RunRangePass(pass);
}
