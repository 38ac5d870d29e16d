// Placeholder: the decoder is written in its own change.
