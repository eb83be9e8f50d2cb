#pragma once
// The description-file commands ("&Eksport punktów do pliku", "Import
// &domyślnych punktów", and the editor's buttons): the file dialog, the
// transfer and its message.

class QWidget;

// Asks for a file and writes the current group's working descriptions and
// its type's system events into it.
void ExportDescriptionFile(QWidget* owner);
// Asks for a file, checks all of it and replaces the current group's
// descriptions by it; a line that cannot be read is named in one message
// and nothing is changed.
void ImportDescriptionFile(QWidget* owner);
