// An issue as archive sites hand it out, one ZIP archive: the page hands it to
// the program whole, alone in the folder, and the program's own reader
// (src/issue_archive) finds the issue in it and unpacks it, under the same
// limits and in the same words as the reader for the desktop.

// A file offered as an issue's archive: a ZIP by its name, other than the
// magazine's own ART.ZIP. The page's host takes a folder that holds such a
// file alone for the archive by the same rule.
export const isArchiveName = (name) => /\.zip$/i.test(name) && name.toUpperCase() !== 'ART.ZIP';
