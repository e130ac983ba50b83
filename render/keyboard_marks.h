// The input panel's letter keys coloured by the marks of the current word.
#pragma once

// With the keyboard option on, while a word is on the board, gives each
// letter key the best mark its letter has had in the word's judged rows
// (exact over present over absent) in the colours in force, the clue letter
// counting as found in its place; every other key, and every key in the
// other phases or with the option off, keeps the panel's own look.
void ShowKeyboardMarks();
