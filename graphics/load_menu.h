#pragma once
// The LOAD display menu shared by the load and plot utilities: one switch and
// information screen per load kind, the symbol size, and the LOAD I.D. and
// AUTO INFO. keys.
void LoadMenu();
// "Set Load Display Size": scales every symbol by the typed factor.
void SetLoadDisplaySize();
