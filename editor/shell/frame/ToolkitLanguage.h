#pragma once
// The toolkit speaks the editor's language: its own texts (buttons of its dialogs, the "save changes?"
// question, file-dialog and print-preview titles, document names) come from its Simplified Chinese
// catalogue, whatever language the system is set to. Only the language of messages changes: numbers
// stay in the "C" form the files use, and file names keep the system's encoding.

// Before the toolkit starts: the libraries under it (GTK) look their texts up in Chinese as well.
void PrepareToolkitLanguage();
// Once the toolkit runs: installs its Chinese catalogue. False when the catalogue is not installed
// (the toolkit's texts then stay in English).
bool InstallToolkitCatalogue();
