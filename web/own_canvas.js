// Each instance of the program in the page draws into its own canvas (Module.canvas) and takes
// its pointer there: SDL names its canvas '#canvas', which would otherwise find the element of
// that id, the player's, also for the instance that shows a replay.
specialHTMLTargets['#canvas'] = Module['canvas'];
