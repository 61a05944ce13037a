// The floor page: the two scenery pictures and 60 plain buttons; any press shows one picture.
const buttons = document.querySelector(".buttons");
for (let n = 1; n <= 60; ++n) {
  const button = document.createElement("button");
  button.textContent = String(n);
  button.addEventListener("click", () => {
    document.querySelector(".card").hidden = false;
  });
  buttons.append(button);
}
document.body.classList.add("ready");
