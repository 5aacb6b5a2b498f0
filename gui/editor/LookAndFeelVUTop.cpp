/*
 * Only the default constructor and destructor of this look are defined here.
 */
#include "gui/editor/LookAndFeelVUTop.h"

LookAndFeelVUTop::LookAndFeelVUTop() = default;
LookAndFeelVUTop::~LookAndFeelVUTop() = default;
