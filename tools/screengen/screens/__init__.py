"""One module per screen; each has build() -> {output path: Scene or document}."""
