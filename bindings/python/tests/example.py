# The example of doc/python.md: 200 characters from the installed dictionary, then a paragraph
# and the sentence after it from words.mj1 (installed.sh runs it and checks what it prints).
import mojak

print(mojak.compose(seed=42, chars=200))  # what `mojak-text --seed 42 -c 200` prints

composer = mojak.Composer(mojak.Dictionary("words.mj1"), seed=7)
print(composer.paragraph())  # what `mojak-text -i words --seed 7` prints
print(composer.sentence())  # the first sentence of the next paragraph
