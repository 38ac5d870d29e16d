// Placeholder: the Qt platform is written in its own change.
