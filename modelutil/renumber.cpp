/*
 * Gives the nodes of an interval new numbers so that the two end numbers of an element lie closer
 * together. RenumberNodes runs the command: it claims memory, saves the model, asks for the
 * interval, searches, applies the result and puts the old state back if that is refused or
 * declined. SizeStore and then BuildNeighbours must prepare the store before OptimiseNumbering,
 * which cuts the interval into blocks; BestNumbering tries the nodes of a block as starts, and
 * NumberFrom spreads out from one start, neighbour by neighbour. The search writes only to the
 * store, so the model stays unchanged until ApplyNumbering.
 */
#include "modelutil/renumber.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "graphics/model_draw.h"
#include "model/records.h"
#include "modelutil/command_pass.h"
#include "modelutil/model_edit.h"
#include "platform/dos_system.h"
#include "platform/keys.h"
#include "ui/console.h"
#include "ui/graphic_window.h"
#include "ui/line_editor_graphics.h"
#include "ui/prompts.h"

namespace {

// The tables of the command for 600 nodes with 53 neighbours each, the saved
// and spare positions and the saved element ends.
constexpr size_t FixedStoreBytes = 130918;
constexpr int ListedNeighbours = 53;

// Both counts are held to the table size, so a loop up to them cannot index past the last slot.
int ElementCount() { return std::min<int>(Model().elementCount, MaxElements); }
int NodeCount() { return std::min<int>(Model().nodeCount, MaxNodes); }

const ElementRecord* ElementAt(int e) { return Model().elements[e].get(); }

}  // namespace

// Works from the element ends alone, before any neighbour list exists. If the busiest node has 55
// ends, (55 - 53) * (MaxNodes + 1) * 2 bytes are added to the fixed part.
size_t RenumberStoreBytes() {
    // Element ends bound the number of distinct neighbours of a node.
    std::vector<int> ends(size_t(NodeCount()) + 1, 0);
    for (int e = 1; e <= ElementCount(); ++e) {
        const ElementRecord* el = ElementAt(e);
        if (!el) continue;
        for (int n : {int(el->nodeI), int(el->nodeJ)})
            if (n >= 1 && n <= NodeCount()) ++ends[n];
    }
    const int widest = ends.empty() ? 0 : *std::max_element(ends.begin(), ends.end());
    const size_t extra = size_t(std::max(0, widest - ListedNeighbours)) * (MaxNodes + 1) * 2;
    return FixedStoreBytes + extra;
}

void SizeStore(RenumberStore& s) {
    s.nodeCount = NodeCount();
    // Slot 0 belongs to no node. Its neighbour list stays empty, and NumberFrom relies on that
    // when it reads a position that no node has taken.
    const size_t n = size_t(s.nodeCount) + 1;
    s.neighbours.assign(n, {});
    s.marks.assign(n, 0);
    s.newNumbers.assign(n, 0);
    // Nodes outside the interval may be numbered after it, so positions run
    // past the last node: at most one per node beyond the first position.
    s.order.assign(2 * n + 1, 0);
}

void BuildNeighbours(RenumberStore& s) {
    // Every node starts with its own number, so one that no accepted attempt covers keeps it.
    for (int n = 0; n <= s.nodeCount; ++n) s.newNumbers[n] = n;
    auto add = [&](int a, int b) {
        if (a < 1 || a > s.nodeCount || b < 1 || b > s.nodeCount) return;
        std::vector<int16_t>& list = s.neighbours[a];
        // Several elements between the same two nodes give one entry.
        if (std::find(list.begin(), list.end(), b) == list.end()) list.push_back(int16_t(b));
    };
    for (int e = 1; e <= ElementCount(); ++e) {
        const ElementRecord* el = ElementAt(e);
        if (!el) continue;
        add(el->nodeI, el->nodeJ);
        add(el->nodeJ, el->nodeI);
    }
}

// Breadth-first numbering. With elements 1-3 and 3-2, first 1, last 3 and start 1, node 1 takes
// position 1, node 3 position 2 and node 2 position 3; the largest difference falls from 2 to 1.
NumberingAttempt NumberFrom(RenumberStore& s, int first, int last, int start) {
    NumberingAttempt a;
    // Only the interval is cleared: a node outside it keeps the mark of an earlier attempt and is
    // then passed over.
    for (int i = first; i <= last; ++i) s.marks[i] = s.order[i] = 0;
    s.order[first] = start;
    s.marks[start] = first;
    int k = first;
    for (int p = first; p <= last; ++p) {
        const std::vector<int16_t>& list = s.neighbours[s.order[p]];
        for (int f : list) {
            // A neighbour numbered earlier in this attempt needs no check: it was reached from a
            // position no later than p, or its own turn has already measured this pair.
            if (s.marks[f] > 0) continue;
            s.order[++k] = f;
            s.marks[f] = k;
            const int g = std::abs(p - k);
            // An equal difference is no gain either, so of several equally good starts the first
            // one wins.
            if (g >= s.best) {
                a.abandoned = true;
                return a;
            }
            a.largest = std::max(a.largest, g);
        }
        if (!list.empty() && k == last) break;
    }
    return a;
}

// Returns 0 when the starts are used up, with the best numbering found in newNumbers, or else the
// first node of the interval that an attempt could not reach, where the caller cuts.
int BestNumbering(RenumberStore& s, int first, int last) {
    s.best = LargestNodeDifference();
    for (int start = first; start <= last; ++start) {
        const NumberingAttempt a = NumberFrom(s, first, last, start);
        if (a.abandoned) continue;
        for (int j = first; j <= last; ++j)
            if (s.marks[j] <= 0) {
                s.best = a.largest;
                return j;
            }
        // Nodes outside the interval can take its positions and push one of its
        // nodes past `last`, onto the number of a node outside: such an attempt
        // is no renumbering of the interval and is passed over.
        bool inside = true;
        for (int j = first; j <= last; ++j) inside = inside && s.marks[j] <= last;
        if (!inside) continue;
        s.best = a.largest;
        for (int j = first; j <= last; ++j) s.newNumbers[j] = s.marks[j];
    }
    return 0;
}

// With elements 1-3, 3-2, 4-6 and 6-5 over 1..6, the first round cannot reach node 4 and cuts to
// 1..3; the second finishes that block and the third does 4..6. The loop ends because a never
// falls, and b shrinks as long as a stays.
bool OptimiseNumbering(RenumberStore& s, int start, int end, const RenumberPass& pass) {
    int a = start, b = end;
    for (int k = 1;; ++k) {
        // A false answer from pass stops the search with newNumbers perhaps half filled, so the
        // caller must not apply them.
        if (!pass(k, a, b)) return false;
        const int r = BestNumbering(s, a, b);
        if (r == 0) {
            if (b >= end) return true;
            a = b + 1;  // the block a..b is done
            b = end;
            continue;
        }
        b = r - 1;
        if (b < a) {
            ++a;  // node a keeps its number
            b = end;
        }
    }
}

bool IsPermutation(const RenumberStore& s) {
    std::vector<bool> taken(size_t(s.nodeCount) + 1, false);
    for (int n = 1; n <= s.nodeCount; ++n) {
        const int to = s.newNumbers[n];
        if (to < 1 || to > s.nodeCount || taken[to]) return false;
        taken[to] = true;
    }
    return true;
}

// Moves element ends and node positions but leaves the boundary blocks where they are;
// CarryBoundaries moves those with the same store.
void ApplyNumbering(const RenumberStore& s) {
    if (!IsPermutation(s)) return;
    ModelData& m = Model();
    auto moved = [&](int16_t n) { return n >= 1 && n <= s.nodeCount ? int16_t(s.newNumbers[n]) : n; };
    for (int e = 1; e <= ElementCount(); ++e) {
        ElementRecord* el = m.elements[e].get();
        if (!el) continue;
        el->nodeI = moved(el->nodeI);
        el->nodeJ = moved(el->nodeJ);
    }
    // Writing straight into the records would overwrite positions still to be read: when 2 and 3
    // change places, the second would get its own point back.
    std::vector<Vec3> spare(size_t(s.nodeCount) + 1);
    for (int n = 1; n <= s.nodeCount; ++n) spare[s.newNumbers[n]] = NodePosition(n);
    for (int n = 1; n <= s.nodeCount; ++n) m.nodes[n]->position = spare[n];
    m.largestNodeDifference = int16_t(LargestNodeDifference());
}

// To be run once per applied numbering, since a second run would shuffle the blocks again.
void CarryBoundaries(const RenumberStore& s) {
    if (!IsPermutation(s)) return;
    ModelData& m = Model();
    std::vector<BlockPtr<NodeBoundary>> moved(size_t(s.nodeCount) + 1);
    // Ownership passes through a spare table, so no block is released by another one taking its
    // place.
    for (int n = 1; n <= s.nodeCount; ++n) moved[s.newNumbers[n]] = std::move(m.nodes[n]->boundary);
    for (int n = 1; n <= s.nodeCount; ++n) m.nodes[n]->boundary = std::move(moved[n]);
}

namespace {

// What the command may have to put back, and the budget bytes it holds.
class RenumberSession {
public:
    RenumberSession() : bytes_(RenumberStoreBytes()) { held_ = MemTake(bytes_); }
    ~RenumberSession() {
        if (held_) MemGive(bytes_);
    }
    // A copy would give the same bytes back a second time.
    RenumberSession(const RenumberSession&) = delete;
    RenumberSession& operator=(const RenumberSession&) = delete;
    bool Held() const { return held_; }
    size_t Bytes() const { return bytes_; }

    void Save() {
        const ModelData& m = Model();
        nodeCount_ = m.nodeCount;
        elementCount_ = m.elementCount;
        positions_.clear();
        ends_.clear();
        for (int n = 1; n <= NodeCount(); ++n) positions_.push_back(NodePosition(n));
        for (int e = 1; e <= ElementCount(); ++e) {
            const ElementRecord* el = ElementAt(e);
            // A missing element still gets an entry, so that index i always stands for element i +
            // 1.
            ends_.push_back(el ? std::pair{el->nodeI, el->nodeJ} : std::pair<int16_t, int16_t>{});
        }
    }
    // Boundary blocks are not among the saved data, so this restores the model fully only before
    // CarryBoundaries has run.
    void PutBack() const {
        ModelData& m = Model();
        m.nodeCount = nodeCount_;
        m.elementCount = elementCount_;
        for (size_t i = 0; i < positions_.size(); ++i) {
            if (NodeRecord* r = m.nodes[i + 1].get()) r->position = positions_[i];
        }
        for (size_t i = 0; i < ends_.size(); ++i) {
            if (ElementRecord* el = m.elements[i + 1].get()) {
                el->nodeI = ends_[i].first;
                el->nodeJ = ends_[i].second;
            }
        }
        m.largestNodeDifference = int16_t(LargestNodeDifference());
    }

private:
    size_t bytes_ = 0;
    bool held_ = false;
    int16_t nodeCount_ = 0, elementCount_ = 0;
    std::vector<Vec3> positions_;
    std::vector<std::pair<int16_t, int16_t>> ends_;
};

// A line of the message window; blanks to its right edge clear a longer text
// that stood there before.
void Line(int y, const std::string& text) {
    // The inner max keeps a zero text width from becoming a divisor.
    const int room = (MessageWindow.innerWidth - 5) / std::max(1, GraphTextWidth(" "));
    DrawText(5, MessageRow(y), text + Blanks(std::max(0, room - int(text.size()))));
}

void NoSwapMemory(size_t bytes) {
    ActivateMessageWindow(true);
    Line(45, "Not enough swap memory");
    Line(55, std::to_string(bytes) + " bytes required");
    Line(65, ". . . press a key");
    ReadKeyCode();
}

struct RenumberAnswers {
    int32_t start = 1, end = 1;
    bool carryLoads = false;
};

// The figures of the model, the question and the interval; false on Esc or N.
bool AskRenumber(int d0, RenumberAnswers& answers) {
    const int nodes = Model().nodeCount;
    ActivateMessageWindow(true);
    Line(10, "N.Element = " + std::to_string(Model().elementCount));
    Line(20, "N.Node    = " + std::to_string(nodes));
    Line(30, "N.Diff.   = " + std::to_string(d0));
    char yes = 'Y';
    const std::optional<char> renumber =
        AskKey(GraphicRenderer(), 5, MessageRow(55), " Renumber (Y/N) > ", "NY", yes);
    if (!renumber || *renumber == 'N') return false;
    std::string startText = "1", endText = std::to_string(nodes);
    // Start stops one short of the last node and End begins one past Start, so the interval holds
    // at least two nodes.
    if (!Answered(AskWhole(GraphicRenderer(), 5, MessageRow(65), 14, "   Start >", startText, 1, nodes - 1),
                  answers.start) ||
        !Answered(AskWhole(GraphicRenderer(), 5, MessageRow(75), 14, "   End   >", endText, answers.start + 1,
                           nodes),
                  answers.end))
        return false;
    if (LoadFilePresent()) {
        char carry = 'Y';
        if (!AskKey(GraphicRenderer(), 5, MessageRow(85), " Cfg Load (Y/N) > ", "NY", carry)) return false;
        answers.carryLoads = carry == 'Y';
    }
    for (int y = 45; y <= 85; y += 10) Line(y, Blanks(42));
    return true;
}

}  // namespace

void RenumberNodes() {
    TitleMessageWindow("Renumber Nodes");
    ShowProcessing();
    const LayerNote note({Layer::NodeNumbers});
    const int d0 = LargestNodeDifference();
    // Declared before the store, the session is destroyed after it, so the budget is given back
    // only when the tables are gone.
    RenumberSession session;
    if (!session.Held()) {
        NoSwapMemory(session.Bytes());
        return;
    }
    RenumberStore store;
    SizeStore(store);
    session.Save();
    AutoLayers({Layer::NodeNumbers});
    RenumberAnswers answers;
    // Nothing in the model has changed yet, so leaving here needs no PutBack.
    if (!AskRenumber(d0, answers)) return;
    BuildNeighbours(store);
    const bool done = OptimiseNumbering(store, answers.start, answers.end, [](int k, int, int) {
        Line(55, " Optimizing " + std::to_string(k) + " . . .");
        return !KeyIs(Key::Esc);
    });
    if (!done) {
        session.PutBack();
        return;
    }
    // A cut interval can leave numbers of an earlier attempt on nodes behind
    // the cut that the later blocks hand out again; two nodes on one number
    // would lose one of them, so such a result is refused like a worse one.
    const bool whole = IsPermutation(store);
    if (whole) ApplyNumbering(store);
    const int d1 = LargestNodeDifference();
    // An equal difference passes and is left to the user's answer; only a larger one is refused.
    if (!whole || d1 > d0) {
        Line(45, "Cannot renumber nodes");
        Line(55, " . . . press a key");
        ReadKeyCode();
        // The new numbers have not been drawn at this point, so no redraw follows, unlike after a
        // declined result.
        session.PutBack();
        return;
    }
    Redraw();
    ActivateMessageWindow(false);
    Line(45, "New N.Node  = " + std::to_string(Model().nodeCount) + "      ");
    Line(55, "New N.Diff. = " + std::to_string(d1) + "      ");
    char accept = 'Y';
    const std::optional<char> accepted =
        AskKey(GraphicRenderer(), 5, MessageRow(85), "   Accept (Y/N) > ", "NY", accept);
    if (!accepted || *accepted == 'N') {
        session.PutBack();
        Redraw();
        return;
    }
    // The blocks move only after acceptance, because PutBack could not return them.
    if (LoadFilePresent() && answers.carryLoads) {
        Line(85, " Configure load file . . .       ");
        CarryBoundaries(store);
    }
}
