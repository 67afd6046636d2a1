#pragma once
// The NODE and ELEMENT menus of the model utility and their commands.

void NodeMenu();
void ElementMenu();

// The commands, each one call of the pass loop.
void InputNode();
void NodesByLine();
void NodesByArc();
void NodesByEllipse();
void DeleteNodes();
void MoveNodes();
void MirrorNodes();
void RotateNodes();
void CombineNodes();
void OverlappedNodes();
void CompressNodes();

void InputElementsOneToOne();
void InputElementsOneToMany();
void InputElementsManyToMany();
void AngleOfElements();
void ThirdNodeOfElements();
void PropertyOfElements();
void TypeOfElements();
void DeleteElements();
void MoveElements();
void MirrorElements();
void RotateElements();
void OverlappedElements();
