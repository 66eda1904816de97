// Linked into each program for the page (before the program's own script, inside its instance): the
// page's settings and files go into the instance's environment and file system before main runs.
Module.preRun = [function () { ovaldemoPage.prepare(FS, ENV, Module.pageFont); }];
